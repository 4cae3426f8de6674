#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "core/image/Bitmap.h"
#include "core/image/PixelMemory.h"

namespace folivo {
namespace {

// A page-sized picture: 512 × 768 pixels, 1.5 MiB.
TBitmap Page(int height = 768) {
    TBitmap page;
    page.Reshape(512, height);
    return page;
}

TEST(PixelMemory, WhileReusingAPageLetGoBecomesTheNextPageOfItsSize) {
    const PixelMemoryReuse reuse;
    TBitmap first = Page();
    const std::uint32_t* memory = first.Data();
    first = TBitmap();
    EXPECT_GE(pixel_memory::KeptBytes(), std::size_t{512} * 768 * 4);
    // A slightly smaller page fits in it too; a far smaller one would waste
    // it and gets memory of its own.
    TBitmap far = Page(300);
    EXPECT_NE(far.Data(), memory);
    TBitmap next = Page(700);
    EXPECT_EQ(next.Data(), memory);
    EXPECT_EQ(pixel_memory::KeptBytes(), 0u);
    // What was taken again is a working buffer of its own size.
    next.SetPixel(511, 699, 0xFF123456u);
    EXPECT_EQ(next.Pixel(511, 699), 0xFF123456u);
}

TEST(PixelMemory, WhatIsNotTakenAgainGoesBackWhenTheReuseEnds) {
    {
        const PixelMemoryReuse outer;
        {
            const PixelMemoryReuse inner;
            TBitmap page = Page();
        }
        // The outer reuse still keeps it.
        EXPECT_GT(pixel_memory::KeptBytes(), 0u);
    }
    EXPECT_EQ(pixel_memory::KeptBytes(), 0u);
    // With no reuse, nothing is kept, and small pictures never are.
    { TBitmap page = Page(); }
    EXPECT_EQ(pixel_memory::KeptBytes(), 0u);
    const PixelMemoryReuse reuse;
    { TBitmap small(16, 16); }
    EXPECT_EQ(pixel_memory::KeptBytes(), 0u);
}

TEST(PixelMemory, PagesTakenByTwoThreadsAtOnceNeverShareMemory) {
    // Two workers decoding a book: pages of two sizes, each filled with its
    // own number and checked once all are written, so that two blocks cut
    // from the same place would show.
    const PixelMemoryReuse reuse;
    std::vector<TBitmap> pages(60);
    const auto work = [&pages](int first) {
        for (std::size_t i = static_cast<std::size_t>(first); i < pages.size(); i += 2) {
            pages[i] = Page(i % 3 == 0 ? 768 : 500);
            std::fill_n(pages[i].Data(), 512 * pages[i].Height(), static_cast<std::uint32_t>(i));
        }
    };
    std::thread other(work, 1);
    work(0);
    other.join();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const TBitmap& page = pages[i];
        const auto* end = page.Data() + std::size_t{512} * page.Height();
        ASSERT_EQ(std::count(page.Data(), end, static_cast<std::uint32_t>(i)), end - page.Data()) << "page " << i;
    }
}

}  // namespace
}  // namespace folivo
