// The sprite sheet as the viewer's screens cut it up: the key colour, the
// swatches, every region inside its red box, and labels that fit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

#include "CommittedImages.h"

namespace screen_images::testing {
namespace {

const BmpFile& Sheet() { return CommittedImage("A"); }

TEST(SpriteSheet, TopLeftPixelIsWhiteForTheColourKey) { EXPECT_TRUE(Sheet().At(0, 0).IsWhite()); }

TEST(SpriteSheet, SwatchesAreSinglePixelsOfTheirColour) {
    const struct {
        std::string_view name;
        Rgb colour;
    } swatches[] = {
        {"black", {0, 0, 0}},
        {"red", {255, 0, 0}},
        {"blue", {0, 0, 255}},
        {"white", {255, 255, 255}},
    };
    for (const auto& swatch : swatches) {
        SCOPED_TRACE(swatch.name);
        const PixelRect& rect = RegionNamed(Art::Swatch, swatch.name).rect;
        EXPECT_EQ(rect.width(), 1);
        EXPECT_EQ(rect.height(), 1);
        EXPECT_EQ(Sheet().At(rect.left, rect.top), swatch.colour);
    }
}

// The box is the ring of pixels just outside the region, corners left out:
// entirely red shows both that the region lies where the screens take it
// from and that the box stays out of what they blit.
TEST(SpriteSheet, EveryRegionLiesJustInsideItsRedBox) {
    const Rgb red{255, 0, 0};
    for (const SheetRegion& region : kSheetRegions) {
        SCOPED_TRACE(std::string(region.text));
        const PixelRect& r = region.rect;
        int offRed = 0;
        for (int x = r.left; x < r.right; ++x) {
            offRed += Sheet().At(x, r.top - 1) != red;
            offRed += Sheet().At(x, r.bottom) != red;
        }
        for (int y = r.top; y < r.bottom; ++y) {
            offRed += Sheet().At(r.left - 1, y) != red;
            offRed += Sheet().At(r.right, y) != red;
        }
        EXPECT_EQ(offRed, 0);
    }
}

// The menu centres a label by its region's width, so the lettering must not
// touch the region's edge (it would be cut off) and must sit in the middle.
TEST(SpriteSheet, LabelsFitInsideTheirRegionsAndAreCentred) {
    for (const SheetRegion& region : kSheetRegions) {
        if (region.art != Art::Label) continue;
        SCOPED_TRACE(std::string(region.text));
        const PixelRect& r = region.rect;
        const auto ink = InkBounds(Sheet(), r, [](Rgb pixel) { return !pixel.IsWhite(); });
        ASSERT_TRUE(ink.has_value());
        EXPECT_GT(ink->left, r.left);
        EXPECT_GT(ink->top, r.top);
        EXPECT_LT(ink->right, r.right);
        EXPECT_LT(ink->bottom, r.bottom);
        EXPECT_LE(std::abs((ink->left - r.left) - (r.right - ink->right)), 2);
        // Lettering much lower than its region means the font came out wrong.
        EXPECT_GE(ink->height(), r.height() / 2);
    }
}

// Keyed pieces land on the dark menu and the black page fields; wherever
// one meets its transparent surroundings its edge must be dark, or a pale
// fringe would outline it there.
TEST(SpriteSheet, KeyedLettersAndArrowsHaveDarkEdges) {
    const Art edged[] = {Art::Label, Art::SolidArrow, Art::OutlinedArrow, Art::FontButton};
    for (const SheetRegion& region : kSheetRegions) {
        if (std::find(std::begin(edged), std::end(edged), region.art) == std::end(edged)) continue;
        SCOPED_TRACE(std::string(region.text));
        ASSERT_EQ(region.blit, Blit::Keyed);
        const PixelRect& r = region.rect;
        int paleEdges = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                const Rgb pixel = Sheet().At(x, y);
                if (pixel.IsWhite()) continue;
                const bool besideKey = Sheet().At(x - 1, y).IsWhite() || Sheet().At(x + 1, y).IsWhite() ||
                                       Sheet().At(x, y - 1).IsWhite() || Sheet().At(x, y + 1).IsWhite();
                const int luma = (299 * pixel.r + 587 * pixel.g + 114 * pixel.b) / 1000;
                paleEdges += besideKey && luma > 160;
            }
        }
        EXPECT_EQ(paleEdges, 0);
    }
}

// The menu panel is keyed: its rounded corners must be the key colour, and
// no pixel of the panel's body may be.
TEST(SpriteSheet, MenuPanelHasTransparentCornersOnly) {
    const PixelRect& panel = RegionNamed(Art::MenuPanel, "menu panel").rect;
    EXPECT_TRUE(Sheet().At(panel.left, panel.top).IsWhite());
    EXPECT_TRUE(Sheet().At(panel.right - 1, panel.top).IsWhite());
    EXPECT_TRUE(Sheet().At(panel.left, panel.bottom - 1).IsWhite());
    EXPECT_TRUE(Sheet().At(panel.right - 1, panel.bottom - 1).IsWhite());
    const PixelRect body{panel.left + 6, panel.top + 6, panel.right - 6, panel.bottom - 6};
    EXPECT_FALSE(InkBounds(Sheet(), body, [](Rgb pixel) { return pixel.IsWhite(); }).has_value());
}

}  // namespace
}  // namespace screen_images::testing
