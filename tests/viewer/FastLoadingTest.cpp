#include <gtest/gtest.h>

#include <algorithm>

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
    TPathResolver resolver;
    PagePrefetcher prefetcher({{spread, 320.0 / 600, 480.0 / 900, 1}}, f.form.PlugIns(), resolver, 2, 4);
    auto picture = prefetcher.Take(spread, [] {});
    ASSERT_EQ(picture->outcome, PictureLoad::Decoded);
    EXPECT_EQ(picture->fullWidth, 1200);
    EXPECT_LE(picture->pixels.Width(), 641);
    TForm1TestAccess::Screen(f.form).LoadPage(0, spread, 0, 0, 600, 900, *picture);
    TForm1TestAccess::Screen(f.form).LoadPage(1, spread, 600, 0, 1200, 900, *picture);
    prefetcher.Done(spread);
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

// With several workers decoding ahead, what the user sees still comes in
// file order: the previews and the messages.
TEST(FastLoading, PreviewsAndMessagesKeepFileOrder) {
    BookFixture f;
    f.tree.File("pages/bad.jpg", "\xFF\xD8\xFF broken");
    std::vector<std::string> rows;
    std::vector<uint32_t> colours;
    for (int i = 0; i < 24; ++i) {
        const uint32_t colour = 0x010000u * (10 * i + 5) | 0x40;
        std::string p = f.Picture("p" + std::to_string(i) + ".bmp", 200 + 40 * i, 300, colour, colour);
        rows.push_back(Entry(0, 0, 200 + 40 * i, 300, p));
        colours.push_back(colour);
        if (i % 6 == 2) rows.push_back(Entry(0, 0, 10, 10, "d:\\pages\\missing" + std::to_string(i) + ".bmp"));
        if (i % 6 == 4) rows.push_back(Entry(0, 0, 10, 10, "d:\\pages\\bad.jpg"));
    }
    const int cx = 320, cy = 240;
    std::vector<uint32_t> previews;
    f.machine.OnPresent(
        [&](const Surface& frame, int) { previews.push_back(frame.At(cx - 100, cy + 100) & 0xFFFFFF); });
    f.Load(f.Book("b.folvR", rows));
    ASSERT_GE(previews.size(), colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) EXPECT_EQ(previews[i], colours[i]) << i;

    std::vector<std::string> messages = f.Messages();
    std::vector<std::string> expected;
    for (int i = 0; i < 24; ++i) {
        if (i % 6 == 2)
            expected.push_back("d:\\pages\\missing" + std::to_string(i) + ".bmpが見つかりません スキップします！");
        if (i % 6 == 4) expected.push_back("bad");
    }
    ASSERT_EQ(messages.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == "bad") {
            EXPECT_NE(messages[i].find("bad.jpg"), std::string::npos) << messages[i];
        } else {
            EXPECT_EQ(messages[i], expected[i]);
        }
    }
}

TEST(FastLoading, EscapeDuringTheLoadOfABigBookEndsPromptly) {
    BookFixture f;
    std::vector<std::string> rows;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "big" + std::to_string(i) + ".jpg";
        f.tree.File("pages/" + name,
                    testing::MakeJpeg(1600, 2400, [i](int x, int) { return (x + i) % 2 ? 0x808080u : 0x202020u; }));
        rows.push_back(Entry(0, 0, 1600, 2400, "d:\\pages\\" + name));
    }
    std::string book = f.Book("big.folvR", rows);
    f.machine.AtFrame(3, Input::Press(Key::Escape));
    EXPECT_THROW(f.Load(book), ProcessEnded);
    EXPECT_EQ(f.machine.EndStatus(), 0);
    EXPECT_LT(f.machine.Presents(), 8);
    EXPECT_TRUE(std::filesystem::exists(f.form.HostProgramFolder() / "Folivo.ini"));
    EXPECT_FALSE(f.form.BookFileOpen());
}

}  // namespace
}  // namespace folivo
