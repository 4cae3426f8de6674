/*
 * Turns each piece of furniture into a single Blit: swatches and sheet pieces come from the sprite
 * sheet, the title and right pages from image surfaces of their own. The drawing calls build up
 * the back buffer in the order they are made, later ones over earlier, and PresentFrame has to
 * follow them for the frame to be seen.
 */
#include "viewer/screens/Furniture.h"

namespace folivo {

void DrawSheetPiece(TDrawScreen& screen, const screen_images::PixelRect& piece, const TRect& to) {
    screen.Blit(piece.left, piece.top, piece.right, piece.bottom, to.Left, to.Top, to.Right, to.Bottom, kSpriteSheet,
                TBlitMode::Copy);
}

void DrawBlack(TDrawScreen& screen, const TRect& to) { DrawSheetPiece(screen, screen_images::kBlackSwatch, to); }

void PresentFrame(TDrawScreen& screen) {
    screen.Blit(0, 0, screen.Width(), screen.Height(), 0, 0, 0, 0, 0, TBlitMode::Present);
}

namespace {

// The pictures are 320 × 480; their source stops one pixel short, as it
// always has.
void DrawPicture(TDrawScreen& screen, TImageSlot slot, const TRect& to) {
    screen.Blit(0, 0, screen_images::kPageWidth - 1, screen_images::kPageHeight - 1, to.Left, to.Top, to.Right,
                to.Bottom, slot, TBlitMode::Copy);
}

}  // namespace

void DrawTitlePage(TDrawScreen& screen) {
    // The target is 320 by 480 at any screen size: at 800 by 600 the centre is 400, 300, giving
    // 240 to 560 across and 60 to 540 down.
    const int cx = screen.Width() / 2, cy = screen.Height() / 2;
    DrawPicture(screen, kTitleImage, {cx - 160, cy - 240, cx + 160, cy + 240});
}

void DrawSheetPieceKeyed(TDrawScreen& screen, const screen_images::PixelRect& piece, const TRect& to) {
    screen.Blit(piece.left, piece.top, piece.right, piece.bottom, to.Left, to.Top, to.Right, to.Bottom, kSpriteSheet,
                TBlitMode::Keyed);
}

void DrawWhite(TDrawScreen& screen, const TRect& to) { DrawSheetPiece(screen, screen_images::kWhiteSwatch, to); }

void DrawTitlePageTo(TDrawScreen& screen, const TRect& to) { DrawPicture(screen, kTitleImage, to); }

void DrawRightPageTo(TDrawScreen& screen, const TRect& to) { DrawPicture(screen, kRightImage, to); }

}  // namespace folivo
