#include "viewer/screens/Furniture.h"

namespace folivo {

void DrawSheetPiece(TDrawScreen& screen, const screen_images::PixelRect& piece, const TRect& to) {
    screen.Blit(piece.left, piece.top, piece.right, piece.bottom, to.Left, to.Top, to.Right, to.Bottom, kSpriteSheet,
                TDrawScreen::BlitCopy);
}

void DrawKeyedPiece(TDrawScreen& screen, const screen_images::PixelRect& piece, const TRect& to) {
    screen.Blit(piece.left, piece.top, piece.right, piece.bottom, to.Left, to.Top, to.Right, to.Bottom, kSpriteSheet,
                TDrawScreen::BlitKeyed);
}

void DrawBlack(TDrawScreen& screen, const TRect& to) { DrawSheetPiece(screen, screen_images::kBlackSwatch, to); }

void PresentFrame(TDrawScreen& screen) {
    screen.Blit(0, 0, screen.Width(), screen.Height(), 0, 0, 0, 0, 0, TDrawScreen::BlitPresent);
}

void DrawTitlePage(TDrawScreen& screen) {
    // The picture is 320 × 480; its source stops one pixel short, as it
    // always has.
    const int cx = screen.Width() / 2, cy = screen.Height() / 2;
    screen.Blit(0, 0, screen_images::kPageWidth - 1, screen_images::kPageHeight - 1, cx - 160, cy - 240, cx + 160,
                cy + 240, kTitleImage, TDrawScreen::BlitCopy);
}

}  // namespace folivo
