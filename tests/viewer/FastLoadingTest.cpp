#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "BookFixture.h"
#include "core/book/PageEntry.h"
#include "core/locate/PathResolver.h"
#include "viewer/load/PagePrefetcher.h"
#include "viewer/screens/BookLoading.h"
#include "viewer/screens/ReadingLoop.h"

namespace folivo {
namespace {

using testing::BookFixture;
using Input = HeadlessPlatform::Input;

std::string Entry(int l, int t, int r, int b, const std::string& path) { return FormatEntryLine({l, t, r, b, path}); }

// The bounding box of the pixels of one colour in a frame.
TRect Extent(const Surface& frame, uint32_t rgb) {
    TRect box{frame.Width(), frame.Height(), -1, -1};
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x)
            if ((frame.At(x, y) & 0xFFFFFF) == rgb) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

// A wide page squeezed to its half and a page narrower than its half land
// where they would at full size, whatever scale the surface holds them at.
TEST(FastLoading, ShrunkPagesDrawAtTheSamePlaceAndSize) {
    BookFixture f(1024, 768);
    // A tall wide page (squeezed into 512 × 768) and a small one (300 × 400).
    std::string wide = f.Picture("wide.bmp", 1500, 2000, 0xFF0000, 0xFF0000);
    std::string small = f.Picture("small.bmp", 300, 400, 0x00FF00, 0x00FF00);
    f.Load(f.Book("b.folvR", {Entry(0, 0, 1500, 2000, wide), Entry(0, 0, 300, 400, small)}));
    ASSERT_TRUE(f.Filled(0));
    EXPECT_TRUE(f.form.Screen().PageSurface[0]->IsScaled());
    // The surface is one pixel larger than the page each way.
    EXPECT_LE(f.form.Screen().PageSurface[0]->StoredWidth(), 513);
    EXPECT_LE(f.form.Screen().PageSurface[0]->StoredHeight(), 769);
    EXPECT_FALSE(f.form.Screen().PageSurface[1]->IsScaled());

    f.machine.AtFrame(2, Input::Press(Key::Escape));
    EXPECT_THROW(f.Read(), ProcessEnded);
    const Surface& frame = f.machine.LastFrame();
    EXPECT_EQ(Extent(frame, 0xFF0000), (TRect{0, 0, 512, 768}));
    EXPECT_EQ(Extent(frame, 0x00FF00), (TRect{512, 184, 812, 584}));
}

TEST(FastLoading, TheHalvesOfASpreadComeFromOneDecodeAndKeepTheirPlace) {
    BookFixture f(640, 480);
    // A 1200-wide spread, left half red, right half blue: each half is 600
    // wide and is shrunk toward 320.
    std::string spread = f.Picture("s.bmp", 1200, 900, 0xFF0000, 0x0000FF, 600);
    PagePrefetcher prefetcher({{spread, 320.0 / 600, 480.0 / 900, {0, 1}}}, f.form.PlugIns(),
                              std::make_shared<TPathResolver>(), 2, 4);
    ASSERT_TRUE(prefetcher.WaitForDecoded(std::chrono::seconds(30)));
    const std::vector<PagePrefetcher::Decoded> decoded = prefetcher.Take();
    ASSERT_EQ(decoded.size(), 1u);
    const std::shared_ptr<PagePicture> picture = decoded[0].picture;
    ASSERT_EQ(picture->outcome, PictureLoad::Decoded);
    EXPECT_EQ(picture->fullWidth, 1200);
    EXPECT_LE(picture->pixels.Width(), 641);
    TForm1TestAccess::Screen(f.form).LoadPage(0, spread, 0, 0, 600, 900, *picture);
    TForm1TestAccess::Screen(f.form).LoadPage(1, spread, 600, 0, 1200, 900, *picture);
    EXPECT_EQ(prefetcher.Decodes(), 1);
    EXPECT_EQ(f.Colour(0, 300, 450), 0xFF0000u);
    EXPECT_EQ(f.Colour(1, 601, 450), 0x0000FFu);
    EXPECT_EQ(f.Colour(1, 1199, 899), 0x0000FFu);

    // The whole book: one spread entry, one decode, two slots.
    f.Load(f.Book("b.folvR", {Entry(600, 0, 1200, 900, spread)}));
    EXPECT_EQ(f.form.CurrentBook().LastPage, 1);
    EXPECT_EQ(f.Colour(0, 10, 10), 0xFF0000u);
    EXPECT_EQ(f.Colour(1, 1100, 10), 0x0000FFu);
}

// What is wrong with the lines and the files is told in file order before
// reading; an image that cannot be decoded is told once, however many
// pages it fills, and those pages stay empty while the others come in
// their places.
TEST(FastLoading, TheLayoutsMessagesKeepFileOrderAndABrokenImageIsToldOnce) {
    BookFixture f;
    f.tree.File("pages/bad.jpg", "\xFF\xD8\xFF broken");
    std::vector<std::string> rows;
    std::vector<uint32_t> slots;  // the colour each slot shows, 0 for an empty one
    std::vector<std::string> expected;
    for (int i = 0; i < 24; ++i) {
        const uint32_t colour = 0x010000u * (10 * i + 5) | 0x40;
        std::string p = f.Picture("p" + std::to_string(i) + ".bmp", 200 + 40 * i, 300, colour, colour);
        rows.push_back(Entry(0, 0, 200 + 40 * i, 300, p));
        slots.push_back(colour);
        if (i % 6 == 2) {
            const std::string missing = "d:\\pages\\missing" + std::to_string(i) + ".bmp";
            rows.push_back(Entry(0, 0, 10, 10, missing));
            expected.push_back(missing + "が見つかりません スキップします！");
        }
        if (i % 6 == 4) {
            rows.push_back(Entry(0, 0, 10, 10, "d:\\pages\\bad.jpg"));
            slots.push_back(0);
        }
    }
    f.Load(f.Book("b.folvR", rows));
    EXPECT_EQ(f.form.CurrentBook().LastPage, static_cast<int>(slots.size()) - 1);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(f.Filled(static_cast<int>(i)), slots[i] != 0) << i;
        EXPECT_EQ(f.Colour(static_cast<int>(i), 5, 5), slots[i]) << i;
    }
    std::vector<std::string> messages = f.Messages();
    ASSERT_EQ(messages.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(messages[i], expected[i]);
    EXPECT_NE(messages.back().find("bad.jpg"), std::string::npos) << messages.back();
}

// Escape while the pages of a big book are still being decoded ends the
// program at once: the settings are saved, and the decoding stops with
// every page let go.
TEST(FastLoading, EscapeWhileABigBooksPagesAreStillComingEnds) {
    BookFixture f;
    std::vector<std::string> rows;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "big" + std::to_string(i) + ".jpg";
        f.tree.File("pages/" + name,
                    testing::MakeJpeg(1600, 2400, [i](int x, int) { return (x + i) % 2 ? 0x808080u : 0x202020u; }));
        rows.push_back(Entry(0, 0, 1600, 2400, "d:\\pages\\" + name));
    }
    EXPECT_EQ(f.Begin(f.Book("big.folvR", rows)).Next(), TScreenMode::Reading);
    // No page is placed but while the viewer waits or reads: the last ones
    // cannot have come yet.
    EXPECT_TRUE(f.form.Screen().PagePending(39));
    f.machine.AtFrame(f.machine.Presents() + 3, Input::Press(Key::Escape));
    EXPECT_THROW(f.Read(), ProcessEnded);
    EXPECT_EQ(f.machine.EndStatus(), 0);
    EXPECT_TRUE(std::filesystem::exists(f.form.HostProgramFolder() / "Folivo.ini"));
    EXPECT_FALSE(f.form.BookFileOpen());
    EXPECT_FALSE(f.AnyPending());
    for (int i = 0; i < 40; ++i) EXPECT_FALSE(f.Filled(i)) << i;
}

}  // namespace
}  // namespace folivo
