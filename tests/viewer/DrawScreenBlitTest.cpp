/*
 * Drives the drawing calls of a TDrawScreen built on a FakeHost and checks the pixels they leave
 * in its back buffer. The fixture sets up a 640 × 480 window with a small sheet in image slot 1; a
 * test clears the buffer, draws, then reads single pixels back. Present is checked on the frame
 * the fake machine received instead. Tests that need full screen shut the screen down, change the
 * kind and the host's size, and call Init again.
 */
#include <gtest/gtest.h>

#include "ViewerFixture.h"
#include "core/image/Bitmap.h"

namespace folivo {
namespace {

using testing::FakeHost;
using testing::MakeSurface;

// Pixels are compared as whole 32-bit values, so the opaque alpha byte has to match too.
constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

class Blits : public ::testing::Test {
protected:
    Blits() : screen(host) {
        screen.DisplayKind = TDisplayKind::Window;
        screen.Init();
        // Image 1: a 2 × 2 sheet, white top-left (the colour key), then red,
        // blue and almost-white.
        screen.ImageSurface[1] = MakeSurface(2, 2, [](int x, int y) {
            // Indexed row by row as y * 2 + x: red is at (1, 0) and blue at (0, 1).
            const uint32_t colours[] = {kWhite, kRed, kBlue, 0xFFFEFEFE};
            return colours[y * 2 + x];
        });
        screen.ColorKey = kWhite;
    }
    uint32_t At(int x, int y) const { return screen.BackBuffer->At(x, y); }
    void Clear(uint32_t pixel = kBlack) { screen.BackBuffer->Fill(pixel); }

    // Declared before screen, which is constructed from it, so it is also destroyed after it.
    FakeHost host;
    TDrawScreen screen;
};

TEST_F(Blits, StretchesBetweenRectanglesOfDifferentSizes) {
    Clear();
    // Two pixels stretch over four, so each source pixel fills a 2 × 2 block: x = 13 reads column
    // (13 - 10) * 2 / 4 = 1. Right and bottom are exclusive, which leaves (14, 14) black.
    screen.Blit(0, 0, 2, 2, 10, 10, 14, 14, 1, TBlitMode::Copy);
    EXPECT_EQ(At(10, 10), kWhite);
    EXPECT_EQ(At(11, 11), kWhite);
    EXPECT_EQ(At(12, 10), kRed);
    EXPECT_EQ(At(13, 11), kRed);
    EXPECT_EQ(At(10, 12), kBlue);
    EXPECT_EQ(At(13, 13), 0xFFFEFEFE);
    EXPECT_EQ(At(14, 14), kBlack);
    EXPECT_EQ(At(9, 9), kBlack);

    // A one-pixel swatch fills the whole screen.
    screen.Blit(1, 0, 2, 1, 0, 0, 640, 480, 1, TBlitMode::Copy);
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(At(639, 479), kRed);
}

TEST_F(Blits, DrawsNothingForAnEmptySlotRectangleOrOutsideSource) {
    struct Case {
        const char* what;
        TRect source, destination;
        int image;
    } cases[] = {
        {"image 0 is never filled", {0, 0, 1, 1}, {0, 0, 10, 10}, 0},
        {"image 3 is empty here", {0, 0, 1, 1}, {0, 0, 10, 10}, 3},
        {"no such image", {0, 0, 1, 1}, {0, 0, 10, 10}, 7},
        {"empty source", {1, 1, 1, 2}, {0, 0, 10, 10}, 1},
        {"inverted destination", {0, 0, 1, 1}, {10, 10, 0, 0}, 1},
        {"source past the right edge", {1, 0, 3, 1}, {0, 0, 10, 10}, 1},
        {"source above the top", {0, -1, 1, 1}, {0, 0, 10, 10}, 1},
        {"window destination past the edge", {0, 0, 1, 1}, {630, 0, 641, 10}, 1},
        {"window destination left of the edge", {0, 0, 1, 1}, {-1, 0, 10, 10}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This colour is neither in the sheet nor black, so a stray pixel of either kind would
        // show.
        Clear(0xFF123456);
        // In a window, a destination that crosses an edge is not cut but dropped whole: 630 to 641
        // passes the edge by one pixel and nothing is drawn.
        screen.Blit(c.source.Left, c.source.Top, c.source.Right, c.source.Bottom, c.destination.Left, c.destination.Top,
                    c.destination.Right, c.destination.Bottom, c.image, TBlitMode::Copy);
        for (int y = 0; y < 480; y += 7)
            for (int x = 0; x < 640; x += 7) ASSERT_EQ(At(x, y), 0xFF123456u) << x << "," << y;
        // The grid of sevens ends at column 637, so the edge column is looked at separately.
        EXPECT_EQ(At(639, 0), 0xFF123456u);
    }
}

TEST_F(Blits, FullScreenCutsTheDestinationAndTheSourceInProportion) {
    host.width = 800;
    host.height = 600;
    // Shutdown empties the image slots as well, so the new sheet can only go in after Init.
    screen.Shutdown();
    screen.DisplayKind = TDisplayKind::FullScreen;
    screen.Init();
    // Four columns a b c d, each 1 pixel, drawn 10 pixels wide from x = -20:
    // only c and d reach the screen.
    screen.ImageSurface[1] = MakeSurface(4, 1, [](int x, int) { return 0xFF000000u | (x + 1); });
    Clear();
    // Forty pixels for four columns: x = 0 reads column (0 + 20) * 4 / 40 = 2, which holds 3, and
    // x = 10 reads column 3, which holds 4.
    screen.Blit(0, 0, 4, 1, -20, 0, 20, 5, 1, TBlitMode::Copy);
    EXPECT_EQ(At(0, 0), 0xFF000003u);
    EXPECT_EQ(At(9, 4), 0xFF000003u);
    EXPECT_EQ(At(10, 0), 0xFF000004u);
    EXPECT_EQ(At(20, 0), kBlack);
    // And past the bottom right corner.
    screen.Blit(0, 0, 4, 1, 790, 595, 830, 605, 1, TBlitMode::Copy);
    EXPECT_EQ(At(799, 599), 0xFF000001u);
}

TEST_F(Blits, KeyedBlitsSkipExactlyTheKeyColour) {
    Clear();
    // Drawn one to one over black, so a skipped pixel stays black.
    screen.Blit(0, 0, 2, 2, 0, 0, 2, 2, 1, TBlitMode::Keyed);
    EXPECT_EQ(At(0, 0), kBlack);  // white is the key
    EXPECT_EQ(At(1, 0), kRed);
    EXPECT_EQ(At(0, 1), kBlue);
    EXPECT_EQ(At(1, 1), 0xFFFEFEFEu);  // almost white is drawn
    // Opaque blits draw white.
    screen.Blit(0, 0, 2, 2, 0, 0, 2, 2, 1, TBlitMode::Copy);
    EXPECT_EQ(At(0, 0), kWhite);
}

// (A mode other than the three cannot be named: TBlitMode has no others.)
TEST_F(Blits, PresentIgnoresTheDestination) {
    Clear(kRed);
    // The middle of the frame lies far outside the one-pixel destination and still arrives red.
    screen.Blit(0, 0, 640, 480, 5, 5, 6, 6, 0, TBlitMode::Present);
    EXPECT_EQ(host.machine.Presents(), 1);
    EXPECT_EQ(host.machine.LastFrame().At(320, 240), kRed);
}

TEST_F(Blits, PagesDrawStretchedWithoutKey) {
    // The page is entirely the key colour: a keyed draw would leave the buffer black.
    screen.PageSurface[7] = MakeSurface(3, 3, [](int, int) { return kWhite; });
    Clear();
    screen.BlitPage(0, 0, 3, 3, 0, 0, 6, 6, 7);
    EXPECT_EQ(At(5, 5), kWhite);
    screen.BlitPage(0, 0, 3, 3, 10, 0, 16, 6, 8);  // empty slot
    EXPECT_EQ(At(12, 2), kBlack);
    // Page slots run from 0 to 499. A number beyond them throws, whereas Blit ignores an image
    // number it does not have.
    EXPECT_THROW(screen.BlitPage(0, 0, 3, 3, 0, 0, 6, 6, 500), std::out_of_range);
}

int CountPixels(const Surface& s, uint32_t pixel) {
    int n = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) n += s.At(x, y) == pixel;
    return n;
}

TEST_F(Blits, TextIsYellowOrTakesTheLowByteOfBlue) {
    struct Case {
        int blue;
        // Only the low byte of blue counts: 256 becomes 0 and gives yellow, while 255 completes
        // white.
        uint32_t full, other;
    } cases[] = {{0, 0xFFFFFF00, kWhite}, {255, kWhite, 0xFFFFFF00}, {256, 0xFFFFFF00, kWhite}};
    screen.TextFont = FontChoice{"MS ゴシック", 24, 1000, false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blue);
        Clear();
        screen.DrawString("\x82\x60\x82\x60 AAAA", 10, 10, c.blue);  // "ＡＡ AAAA" in code page 932
        EXPECT_GT(CountPixels(*screen.BackBuffer, c.full), 20);
        // None of the other colour may appear, which shows that the blue argument decided it.
        EXPECT_EQ(CountPixels(*screen.BackBuffer, c.other), 0);
        // Transparent behind: the black around the letters stays.
        EXPECT_EQ(At(5, 5), kBlack);
    }
    Clear();
    screen.DrawNumber(-1234, 100, 100);
    EXPECT_GT(CountPixels(*screen.BackBuffer, 0xFFFFFF00), 20);
}

TEST_F(Blits, ShutdownEmptiesEverySlotAndInitBuildsAgain) {
    // The first and last page slots are filled, so clearing only part of the range would be
    // noticed.
    screen.PageSurface[0] = MakeSurface(1, 1, [](int, int) { return kRed; });
    screen.PageSurface[499] = MakeSurface(1, 1, [](int, int) { return kRed; });
    screen.TextFont = FontChoice{"x", 0, 100, false};
    screen.Shutdown();
    EXPECT_FALSE(screen.BackBuffer);
    EXPECT_FALSE(screen.TextFont);
    for (const auto& image : screen.ImageSurface) EXPECT_FALSE(image);
    for (const auto& page : screen.PageSurface) EXPECT_FALSE(page);
    EXPECT_FALSE(host.machine.Display());

    host.width = 1024;
    host.height = 768;
    screen.DisplayKind = TDisplayKind::FullScreen;
    screen.Init();
    ASSERT_TRUE(screen.BackBuffer);
    EXPECT_EQ(screen.BackBuffer->Width(), 1024);
    EXPECT_EQ(host.machine.Display(), (DisplayMode{true, 1024, 768}));
}

}  // namespace
}  // namespace folivo
