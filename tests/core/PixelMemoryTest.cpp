#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include <unistd.h>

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

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Waits, for at most ten seconds, for the preparation's thread.
bool WaitFor(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(PixelMemory, MemoryMadeReadyBeforeALoadIsTakenByItAndTheRestGoesBack) {
    if (pixel_memory::kHeapAlone) GTEST_SKIP() << "pixel memory is the heap's alone in this build";
    {
        const PixelMemoryPreparation unused(20 * kMiB);
        ASSERT_TRUE(WaitFor([] { return pixel_memory::PreparedBytes() >= 20 * kMiB; }));
    }
    EXPECT_EQ(pixel_memory::PreparedBytes(), 0u) << "nothing loaded: all goes back with the preparation";

    const PixelMemoryPreparation preparation(20 * kMiB);
    ASSERT_TRUE(WaitFor([] { return pixel_memory::PreparedBytes() >= 20 * kMiB; }));
    const std::size_t ready = pixel_memory::PreparedBytes();
    {
        const PixelMemoryReuse load;
        TBitmap page = Page();
        EXPECT_LT(pixel_memory::PreparedBytes(), ready) << "the page is cut from memory made ready";
        page.SetPixel(511, 767, 0xFF654321u);
        EXPECT_EQ(page.Pixel(511, 767), 0xFF654321u);
    }
    EXPECT_EQ(pixel_memory::PreparedBytes(), 0u) << "what the load left goes back when it ends";
}

TEST(PixelMemory, ALoadThatStartsStopsTheMaking) {
    if (pixel_memory::kHeapAlone) GTEST_SKIP() << "pixel memory is the heap's alone in this build";
    const PixelMemoryPreparation preparation(std::size_t{2} << 30);
    ASSERT_TRUE(WaitFor([] { return pixel_memory::PreparedBytes() > 0; }));
    const PixelMemoryReuse load;
    const std::size_t atStart = pixel_memory::PreparedBytes();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The slab being made when the load began may still come.
    EXPECT_LE(pixel_memory::PreparedBytes(), atStart + pixel_memory::kSlabBytes);
}

TEST(PixelMemory, PagesTakenByTwoThreadsAtOnceNeverShareMemory) {
    // Two workers decoding a book: pages of two sizes, each filled with its
    // own number and checked once all are written, so that two blocks cut
    // from the same place would show. The pages come from memory made ready
    // before the load as far as it goes, and from new memory after.
    const PixelMemoryPreparation preparation(24 * kMiB);
    if (!pixel_memory::kHeapAlone) {
        ASSERT_TRUE(WaitFor([] { return pixel_memory::PreparedBytes() >= 24 * kMiB; }));
    }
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

std::size_t ResidentBytes() {
    std::size_t total = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> total >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

TEST(PixelMemory, LargePicturesLetGoOutsideALoadGoBackAtOnce) {
    // Reading a book of large scans: two workers each decode a scan whole
    // (32 MiB) and make a page at the display's size from it (12 MiB), one
    // after the other and let go out of order. None of it may stay resident
    // once they are all let go, however the heap keeps what it is given.
    if (pixel_memory::kHeapAlone) GTEST_SKIP() << "pixel memory is the heap's alone in this build";
    const std::size_t before = ResidentBytes();
    const auto work = [](int seed) {
        for (int i = 0; i < 8; ++i) {
            TBitmap scan(2400, 3400);
            std::fill_n(scan.Data(), std::size_t{2400} * 3400, static_cast<std::uint32_t>(seed + i));
            TBitmap page(1440, 2160);
            std::fill_n(page.Data(), std::size_t{1440} * 2160, scan.Pixel(0, 0));
            scan = TBitmap();
        }
    };
    std::thread other(work, 100);
    work(0);
    other.join();
    const std::size_t after = ResidentBytes();
    EXPECT_LT(after, before + 8 * kMiB) << "resident before " << before / kMiB << " MiB, after " << after / kMiB
                                        << " MiB";
}

}  // namespace
}  // namespace folivo
