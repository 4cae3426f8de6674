// The title page under the title screen's hotspots: each caption's ink lies
// inside its hotspot, and the red highlight the screen stretches over a
// caption covers it and shows its words in the same place.

#include <gtest/gtest.h>

#include <string>

#include "CommittedImages.h"
#include "viewer/images/TitleLayout.h"

namespace screen_images::testing {
namespace {

const BmpFile& Title() { return CommittedImage("TITLE2"); }

bool IsInk(Rgb pixel) { return !pixel.IsWhite(); }

// The title screen's hotspots (open rectangles) and the destinations of the
// highlights, both relative to the screen centre.
struct Hotspot {
    std::string_view caption;
    PixelRect open;
    PixelRect highlight;
};

constexpr Hotspot kHotspots[] = {
    {"640 : 480", {-152, -67, -72, -50}, {-154, -69, -70, -49}},
    {"800 : 600", {-59, -67, 22, -51}, {-61, -69, 24, -49}},
    {"1024 : 768", {34, -67, 119, -50}, {32, -69, 121, -48}},
    {"LOAD", {-63, 207, -18, 224}, {-65, 206, -16, 226}},
    {"EXIT", {-10, 207, 30, 224}, {-12, 206, 32, 226}},
};

constexpr int kTitleOffset = -160;  // TITLE2's left edge is at cx - 160

// The pixels strictly inside an open hotspot rectangle.
PixelRect Inside(const PixelRect& open) {
    const PixelRect page = OnPage(open, kTitleOffset);
    return {page.left + 1, page.top + 1, page.right, page.bottom};
}

TEST(TitlePage, EachCaptionFillsItsHotspotToWithinOnePixel) {
    for (const Hotspot& hotspot : kHotspots) {
        SCOPED_TRACE(std::string(hotspot.caption));
        const PixelRect inside = Inside(hotspot.open);
        const auto ink = InkBounds(Title(), inside, IsInk);
        ASSERT_TRUE(ink.has_value());
        EXPECT_LE(ink->left - inside.left, 1);
        EXPECT_LE(ink->top - inside.top, 1);
        EXPECT_LE(inside.right - ink->right, 1);
        EXPECT_LE(inside.bottom - ink->bottom, 1);
    }
}

// Between the lower rule and the spine, and along the bottom, every inked
// pixel belongs to a caption and so to a hotspot: nothing of a caption
// sticks out where a click would miss it.
TEST(TitlePage, NoCaptionInkOutsideTheHotspots) {
    const PixelRect bands[] = {{1, 166, 285, 200}, {1, 400, 285, 478}};
    int stray = 0;
    for (const PixelRect& band : bands) {
        for (int y = band.top; y < band.bottom; ++y) {
            for (int x = band.left; x < band.right; ++x) {
                if (!IsInk(Title().At(x, y))) continue;
                bool covered = false;
                for (const Hotspot& hotspot : kHotspots) covered = covered || Inside(hotspot.open).contains(x, y);
                stray += !covered;
            }
        }
    }
    EXPECT_EQ(stray, 0);
}

TEST(TitlePage, HighlightCoversItsCaptionAndShowsItInPlace) {
    const BmpFile& sheet = CommittedImage("A");
    for (const Hotspot& hotspot : kHotspots) {
        SCOPED_TRACE(std::string(hotspot.caption));
        const PixelRect onTitle = OnPage(hotspot.highlight, kTitleOffset);
        const auto caption = InkBounds(Title(), onTitle, IsInk);
        ASSERT_TRUE(caption.has_value());
        EXPECT_GT(caption->left, onTitle.left);
        EXPECT_GT(caption->top, onTitle.top);
        EXPECT_LT(caption->right, onTitle.right);
        EXPECT_LT(caption->bottom, onTitle.bottom);

        // The highlight's lettering, inside its own red box, stretched to the
        // destination as the screen stretches it.
        const PixelRect& region = RegionNamed(Art::Caption, hotspot.caption).rect;
        const PixelRect lettering{region.left + 1, region.top + 1, region.right - 1, region.bottom - 1};
        const auto red = InkBounds(sheet, lettering, [](Rgb pixel) { return !pixel.IsWhite(); });
        ASSERT_TRUE(red.has_value());
        const double sx = static_cast<double>(onTitle.width()) / region.width();
        const double sy = static_cast<double>(onTitle.height()) / region.height();
        EXPECT_NEAR(onTitle.left + (red->left - region.left) * sx, caption->left, 2.0);
        EXPECT_NEAR(onTitle.left + (red->right - region.left) * sx, caption->right, 2.0);
        EXPECT_NEAR(onTitle.top + (red->top - region.top) * sy, caption->top, 2.0);
        EXPECT_NEAR(onTitle.top + (red->bottom - region.top) * sy, caption->bottom, 2.0);
    }
}

TEST(TitlePage, FrameAndRulesAreWhereTheBookshelfFoldsThePage) {
    const Rgb black{0, 0, 0};
    const struct {
        int x;
        int y;
        bool inked;
    } points[] = {
        {0, 240, true},   {319, 240, true},  {286, 10, true},  {288, 470, true}, {289, 240, false},
        {291, 240, true}, {290, 240, false}, {24, 44, true},   {262, 47, true},  {150, 161, true},
        {150, 164, true}, {23, 45, false},   {263, 45, false}, {150, 48, false}, {150, 300, false},
    };
    for (const auto& point : points) {
        SCOPED_TRACE(std::to_string(point.x) + "," + std::to_string(point.y));
        if (point.inked) {
            EXPECT_EQ(Title().At(point.x, point.y), black);
        } else {
            EXPECT_TRUE(Title().At(point.x, point.y).IsWhite());
        }
    }
    const Rgb edge = Title().At(150, 0);
    EXPECT_FALSE(edge.IsWhite());
    EXPECT_GT(edge.r, 128);  // a light grey, not black
}

TEST(TitlePage, IsPaintedInGreysOnly) {
    for (const Rgb& colour : Title().palette) {
        EXPECT_TRUE(colour.r == colour.g && colour.g == colour.b);
    }
}

}  // namespace
}  // namespace screen_images::testing
