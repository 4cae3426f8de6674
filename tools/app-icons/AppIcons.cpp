/*
 * Builds two icons as ordered lists of shapes in fixed coordinates, with y growing downwards. Both
 * start with the same rounded backdrop in a colour of their own, and later shapes are meant to lie
 * over earlier ones, so the order of the push_back calls is part of the drawing. Each outline is
 * chained together first, then given a fill, a stroke or both. Nothing is painted here, and no
 * state is kept between calls.
 */
#include "AppIcons.h"

namespace app_icons {

namespace {

constexpr Colour kInk{0x16, 0x1A, 0x22};
constexpr Colour kPaper{0xF7, 0xF2, 0xE4};
constexpr Colour kWhite{0xFF, 0xFF, 0xFF};
constexpr Colour kCoverRed{0xC8, 0x37, 0x2D};
constexpr Colour kScreen{0x23, 0x2A, 0x38};
constexpr Colour kDesk{0xE6, 0xEC, 0xF4};
constexpr Colour kTextGrey{0x8A, 0x8F, 0x99};
constexpr Colour kPanelBlue{0x6F, 0x9B, 0xD1};
constexpr Colour kSky{0x9C, 0xC3, 0xE6};
constexpr Colour kHill{0x4F, 0x8A, 0x4B};
constexpr Colour kSun{0xF2, 0xC2, 0x30};

constexpr double kLine = 5;

Shape Backdrop(Colour colour) { return Filled(Outline().RoundedRect(16, 16, 224, 224, 44), colour); }

// The path stays open and gets no fill, so the stroke is all there is of it.
Shape Rule(Point from, Point to, Colour colour, double width) {
    return Stroked(Outline().MoveTo(from).LineTo(to), colour, width);
}

// A page picture: sky, a hill and the sun on a white card, turned about
// its centre.
void AddPicture(std::vector<Shape>& shapes, Point topLeft, double degrees) {
    const double w = 110, h = 88, x = topLeft.x, y = topLeft.y;
    const Point centre{x + w / 2, y + h / 2};
    // Ellipse takes no angle, so the sun's centre is turned here instead. Its two radii are equal,
    // so the disc itself needs no turning.
    const auto turned = [&](Point p) { return TurnedAbout(p, degrees, centre); };
    shapes.push_back(FilledAndStroked(
        Outline().Polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, degrees, centre), kWhite, kInk, kLine));
    // The sky is inset 9 units on each side. Before turning, a topLeft of {30, 36} gives a card
    // from 30 to 140 across and 36 to 124 down, and a sky from 39 to 131 and 45 to 115.
    const double l = x + 9, t = y + 9, r = x + w - 9, b = y + h - 9;
    shapes.push_back(Filled(Outline().Polygon({{l, t}, {r, t}, {r, b}, {l, b}}, degrees, centre), kSky));
    shapes.push_back(Filled(Outline().Ellipse(turned({r - 20, t + 16}), 9, 9), kSun));
    shapes.push_back(Filled(
        Outline().Polygon({{l, b}, {l + 34, t + 30}, {l + 58, b - 22}, {l + 70, b - 32}, {r, b}}, degrees, centre),
        kHill));
}

}  // namespace

Icon FolivoIcon() {
    Icon icon{"folivo", {}};
    auto& s = icon.shapes;
    s.push_back(Backdrop(kScreen));
    // The cover shows under the two pages.
    s.push_back(FilledAndStroked(Outline()
                                     .MoveTo({30, 78})
                                     .LineTo({30, 202})
                                     .CurveTo({70, 194}, {106, 198}, {128, 212})
                                     .CurveTo({150, 198}, {186, 194}, {226, 202})
                                     .LineTo({226, 78})
                                     .LineTo({128, 92})
                                     .Close(),
                                 kCoverRed, kInk, kLine));
    // The facing pages, curving down into the spine.
    s.push_back(FilledAndStroked(Outline()
                                     .MoveTo({128, 82})
                                     .CurveTo({108, 66}, {72, 62}, {38, 70})
                                     .LineTo({38, 190})
                                     .CurveTo({72, 182}, {108, 186}, {128, 200})
                                     .Close(),
                                 kPaper, kInk, kLine));
    // The left page mirrored about the spine at x = 128, so each x becomes 256 - x: 108 gives 148
    // and 38 gives 218. A change to one page needs the same change in the other.
    s.push_back(FilledAndStroked(Outline()
                                     .MoveTo({128, 82})
                                     .CurveTo({148, 66}, {184, 62}, {218, 70})
                                     .LineTo({218, 190})
                                     .CurveTo({184, 182}, {148, 186}, {128, 200})
                                     .Close(),
                                 kPaper, kInk, kLine));
    // A panel and a caption on the left page.
    s.push_back(Filled(Outline().RoundedRect(54, 96, 58, 60, 4), kPanelBlue));
    s.push_back(Rule({58, 172}, {106, 174}, kTextGrey, 6));
    // The leaf turning over from the right page.
    s.push_back(FilledAndStroked(Outline()
                                     .MoveTo({128, 82})
                                     .CurveTo({146, 60}, {172, 46}, {200, 40})
                                     .LineTo({206, 160})
                                     .CurveTo({178, 164}, {150, 178}, {128, 200})
                                     .Close(),
                                 kWhite, kInk, kLine));
    // The three lines rise by 18, 16 and 14 units, flattening down the leaf, and their right ends
    // move out from 186 to 190 as its free edge goes from 200 to 206.
    s.push_back(Rule({148, 88}, {186, 70}, kTextGrey, 6));
    s.push_back(Rule({148, 110}, {188, 94}, kTextGrey, 6));
    s.push_back(Rule({148, 132}, {190, 118}, kTextGrey, 6));
    return icon;
}

Icon ZelkitIcon() {
    Icon icon{"zelkit", {}};
    auto& s = icon.shapes;
    s.push_back(Backdrop(kDesk));
    AddPicture(s, {30, 36}, -10);
    AddPicture(s, {58, 70}, 6);
    // The book they become: its page block, then the red cover with its
    // spine fold and title label.
    s.push_back(
        FilledAndStroked(Outline().Polygon({{120, 122}, {214, 122}, {224, 132}, {224, 222}, {130, 222}, {120, 212}}),
                         kPaper, kInk, kLine));
    // The cover ends at 214 across and 212 down, the page block at 224 and 222, so a strip of
    // pages 10 units wide stays in view on the right and below.
    s.push_back(FilledAndStroked(Outline().RoundedRect(110, 112, 104, 100, 6), kCoverRed, kInk, kLine));
    s.push_back(Rule({126, 114}, {126, 210}, kInk, 4));
    s.push_back(FilledAndStroked(Outline().RoundedRect(140, 132, 58, 24, 4), kPaper, kInk, 4));
    return icon;
}

std::vector<Icon> AllIcons() { return {FolivoIcon(), ZelkitIcon()}; }

}  // namespace app_icons
