#pragma once

// Where the open bookshelf puts its pieces, relative to the screen centre
// (cx, cy). Rectangles are right and bottom exclusive; hit boxes are open
// rectangles (the pointer counts as in only strictly inside).

#include "viewer/graphics/Rect.h"

namespace folivo::shelf_layout {

// A rectangle of this layout on a screen whose centre is (cx, cy).
constexpr TRect At(const TRect& r, int cx, int cy) { return {cx + r.Left, cy + r.Top, cx + r.Right, cy + r.Bottom}; }

inline constexpr TRect kPageArea{-320, -240, 320, 240};
inline constexpr TRect kLeftField{-290, -210, -30, 210};
inline constexpr TRect kRightField{30, -210, 290, 210};

// Each page's frame: two vertical and two horizontal bars; the left page
// also has the divider between the group list and the covers.
inline constexpr TRect kLeftFrameVertical[] = {{-300, -210, -290, 210}, {-30, -210, -20, 210}};
inline constexpr TRect kLeftFrameHorizontal[] = {{-300, -220, -20, -210}, {-300, 210, -20, 220}, {-290, -5, -30, 5}};
inline constexpr TRect kRightFrameVertical[] = {{20, -210, 30, 210}, {289, -210, 300, 210}};
inline constexpr TRect kRightFrameHorizontal[] = {{20, -220, 300, -210}, {20, 210, 300, 220}};

inline constexpr int kBookRows = 20;
inline constexpr int kGroupRows = 9;

// Row i of the book list: its text's top-left corner and its hit box.
constexpr int RowTop(int i) { return -200 + 20 * i; }
inline constexpr int kBookTextX = 40;
constexpr TRect BookRowBox(int i) { return {35, RowTop(i), 270, RowTop(i) + 15}; }
inline constexpr int kGroupTextX = -260;
constexpr TRect GroupRowBox(int j) { return {-280, RowTop(j), -50, RowTop(j) + 15}; }
// The arrow before the selected group.
constexpr TRect GroupMarker(int s) { return {-287, RowTop(s), -264, RowTop(s) + 21}; }

// The two covers, side by side below the group list, and where "not found"
// stands in for one.
inline constexpr TRect kCoverBoxes[] = {{-290, 5, -160, 210}, {-160, 5, -30, 210}};
inline constexpr int kNotFoundX[] = {-287, -157};
inline constexpr int kNotFoundY = 5;

// The scroll buttons: drawn in these rectangles, hit inside them.
inline constexpr TRect kGroupUp{-36, -210, -16, -187};
inline constexpr TRect kGroupDown{-36, -28, -16, -5};
inline constexpr TRect kBookUp{284, -210, 304, -187};
inline constexpr TRect kBookDown{284, 187, 304, 210};

// A title ends a little before the scroll arrows, which stand over its
// list's right edge; a longer one is cut there.
inline constexpr int kBookTextRight = kBookUp.Left - 2;
inline constexpr int kGroupTextRight = kGroupUp.Left - 2;

// The font button is drawn one pixel wider than it is hit.
inline constexpr TRect kFontButton{-36, 187, -15, 210};
inline constexpr TRect kFontButtonHit{-36, 187, -16, 210};

}  // namespace folivo::shelf_layout
