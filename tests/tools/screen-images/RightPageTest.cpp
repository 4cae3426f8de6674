// RIGHT2 is shown while the bookshelf opens and closes and must match the
// right page the open bookshelf assembles from sheet pieces.

#include <gtest/gtest.h>

#include <string>

#include "CommittedImages.h"

namespace screen_images::testing {
namespace {

const BmpFile& Right() { return CommittedImage("RIGHT2"); }

bool IsBlue(Rgb p) { return p.b > 100 && p.b > p.r + 60 && p.b > p.g + 40; }
bool IsRed(Rgb p) { return p.r > 150 && p.g < 110 && p.b < 110; }
bool IsBlack(Rgb p) { return p.r == 0 && p.g == 0 && p.b == 0; }

// A sheet region stretched by nearest pixel to a page rectangle, as the
// viewer's blits stretch: its non-key pixels must be exactly the page's.
int PixelsDifferingFromPiece(const PixelRect& region, const PixelRect& onPage) {
    const BmpFile& sheet = CommittedImage("A");
    int differing = 0;
    for (int y = 0; y < onPage.height(); ++y) {
        for (int x = 0; x < onPage.width(); ++x) {
            const Rgb piece = sheet.At(region.left + x * region.width() / onPage.width(),
                                       region.top + y * region.height() / onPage.height());
            if (!piece.IsWhite()) differing += Right().At(onPage.left + x, onPage.top + y) != piece;
        }
    }
    return differing;
}

TEST(RightPage, ScrollArrowsAreTheBookshelfsOwnButtons) {
    // The bookshelf's book scroll buttons, relative to the screen centre.
    const PixelRect up = OnPage({284, -210, 304, -187}, 0);
    const PixelRect down = OnPage({284, 187, 304, 210}, 0);
    EXPECT_EQ(PixelsDifferingFromPiece(FindRegion(Art::SolidArrow, Direction::Up).rect, up), 0);
    EXPECT_EQ(PixelsDifferingFromPiece(FindRegion(Art::SolidArrow, Direction::Down).rect, down), 0);

    const auto upInk = InkBounds(Right(), {280, 25, 310, 55}, IsRed);
    const auto downInk = InkBounds(Right(), {280, 425, 310, 455}, IsRed);
    ASSERT_TRUE(upInk.has_value());
    ASSERT_TRUE(downInk.has_value());
    EXPECT_GE(upInk->left, 285);
    EXPECT_LE(upInk->right, 301);
    EXPECT_GE(upInk->top, 31);
    EXPECT_LE(upInk->bottom, 50);
    EXPECT_GE(downInk->top, 429);
    EXPECT_LE(downInk->bottom, 450);
}

TEST(RightPage, GroundFrameAndFieldAreWhereTheBookshelfDrawsThem) {
    const struct {
        int x;
        int y;
        bool (*is)(Rgb);
        const char* what;
    } points[] = {
        {0, 240, IsBlack, "black line"},
        {10, 240, [](Rgb p) { return p.IsWhite(); }, "ground"},
        {310, 10, [](Rgb p) { return p.IsWhite(); }, "ground"},
        {20, 240, IsBlue, "left bar"},
        {29, 240, IsBlue, "left bar"},
        {299, 240, IsBlue, "right bar"},
        {160, 20, IsBlue, "top bar"},
        {160, 459, IsBlue, "bottom bar"},
        {30, 30, IsBlack, "field"},
        {160, 240, IsBlack, "field"},
        {289, 449, IsBlack, "field"},
        {19, 240, [](Rgb p) { return p.IsWhite(); }, "ground"},
        {160, 460, [](Rgb p) { return p.IsWhite(); }, "ground"},
    };
    for (const auto& point : points) {
        SCOPED_TRACE(std::string(point.what) + " at " + std::to_string(point.x) + "," + std::to_string(point.y));
        EXPECT_TRUE(point.is(Right().At(point.x, point.y)));
    }
}

}  // namespace
}  // namespace screen_images::testing
