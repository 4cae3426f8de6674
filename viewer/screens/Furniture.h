#pragma once

// The pieces of the screen images the screens draw, by name.

#include "viewer/draw/DrawScreen.h"
#include "viewer/images/SpriteSheet.h"

namespace folivo {

// The image surfaces LoadScreenImages fills.
enum TImageSlot { kSpriteSheet = 1, kTitleImage = 2, kRightImage = 3 };

// A piece of the sprite sheet stretched onto the back buffer.
void DrawSheetPiece(TDrawScreen& screen, const screen_images::PixelRect& piece, const TRect& to);

// Whether a point lies inside a hotspot: an open rectangle, so its edges do
// not count.
constexpr bool InsideHotspot(const TRect& hotspot, int x, int y) {
    return hotspot.Left < x && x < hotspot.Right && hotspot.Top < y && y < hotspot.Bottom;
}

// The black swatch stretched over a rectangle.
void DrawBlack(TDrawScreen& screen, const TRect& to);

// Shows the whole back buffer: the end of every frame.
void PresentFrame(TDrawScreen& screen);

// "TITLE2" at the centre of the display.
void DrawTitlePage(TDrawScreen& screen);

// The same with the sheet's white left out, so that what is below shows
// through: the pieces drawn over others.
void DrawSheetPieceKeyed(TDrawScreen& screen, const screen_images::PixelRect& piece, const TRect& to);

// The white swatch stretched over a rectangle.
void DrawWhite(TDrawScreen& screen, const TRect& to);

// "TITLE2" or "RIGHT2" stretched onto a rectangle, as the bookshelf folds
// and unfolds them; a rectangle whose left edge has passed its right draws
// nothing.
void DrawTitlePageTo(TDrawScreen& screen, const TRect& to);
void DrawRightPageTo(TDrawScreen& screen, const TRect& to);

}  // namespace folivo
