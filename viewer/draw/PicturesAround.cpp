/*
 * Cuts the pictures on the display into copied pieces that leave one rectangle free. Cut turns the
 * rectangle into each picture's own coordinates and hands the strips around it to Piece, which
 * copies the pixels and notes their place. The result is kept and returned again while the
 * rectangle stays the same; a change in the pictures alone is not noticed, so Forget must follow
 * one.
 */
#include "viewer/draw/PicturesAround.h"

#include <algorithm>
#include <cstring>

namespace folivo {

void TPicturesAround::Forget() {
    covered_.reset();
    pieces_.clear();
    placed_.clear();
}

// The part left..right × top..bottom of the picture's own pixels.
void TPicturesAround::Piece(const PictureOnDisplay& from, int left, int top, int right, int bottom) {
    // Strips of no width or height are dropped here, so Cut need not test for a rectangle that
    // touches an edge.
    if (right <= left || bottom <= top) return;
    const Surface& picture = *from.picture;
    auto piece = std::make_unique<Surface>(right - left, bottom - top);
    for (int y = top; y < bottom; ++y)
        std::memcpy(piece->Row(y - top), picture.Row(y) + left, static_cast<std::size_t>(right - left) * 4);
    // placed_ points at surfaces owned by pieces_; moving the unique_ptr does not move the
    // surface, and Forget empties both together.
    placed_.push_back({piece.get(), from.x + left, from.y + top});
    pieces_.push_back(std::move(piece));
}

const std::vector<PictureOnDisplay>& TPicturesAround::Cut(const std::vector<PictureOnDisplay>& pictures,
                                                          const TRect& covered) {
    if (covered_ && covered_->Left == covered.Left && covered_->Top == covered.Top &&
        covered_->Right == covered.Right && covered_->Bottom == covered.Bottom)
        return placed_;
    Forget();
    covered_ = covered;
    for (const PictureOnDisplay& over : pictures) {
        if (!over.picture) continue;
        const int width = std::min(over.picture->Width(), over.picture->StoredWidth());
        const int height = std::min(over.picture->Height(), over.picture->StoredHeight());
        // The covered rectangle in the picture's own pixels, cut at its edges.
        const int left = std::clamp(covered.Left - over.x, 0, width), right = std::clamp(covered.Right - over.x, 0, width);
        const int top = std::clamp(covered.Top - over.y, 0, height), bottom = std::clamp(covered.Bottom - over.y, 0, height);
        // Clamping makes a rectangle that misses the picture empty, and the picture is then kept
        // whole.
        if (left >= right || top >= bottom) {
            Piece(over, 0, 0, width, height);
            continue;
        }
        // Full-width strips above and below, then the sides between them, with no overlap. For a
        // 100 × 80 picture at (10, 20) and a rectangle from (30, 40) to (60, 70), the hole is
        // 20..50 both ways, and the side strips are 20 and 50 wide.
        Piece(over, 0, 0, width, top);
        Piece(over, 0, bottom, width, height);
        Piece(over, 0, top, left, bottom);
        Piece(over, right, top, width, bottom);
    }
    return placed_;
}

}  // namespace folivo
