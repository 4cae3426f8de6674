/*
 * Draws the card that stands in for a page that could not be made. DrawFailedPage paints back to
 * front, with each step covering part of the one before: the field, four frame bars, two
 * diagonals, a plain patch in the middle and then the text. FillRect and Plot cut their own
 * drawing at the stored size, so the card may hang over the surface's edge.
 */
#include "viewer/draw/FailedPage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "viewer/draw/TextPainter.h"

namespace folivo {

namespace {

constexpr std::uint32_t kField = 0xFF282828u;
constexpr std::uint32_t kFrame = 0xFFD02020u;
constexpr std::uint32_t kTextRgb = 0xFFFFFFu;
// Below this the card is a thumbnail: the frame and the cross say enough.
constexpr int kSmallestForText = 48;

// A rectangle wholly to the right of the surface ends with left beyond right; the max in the fill
// turns that into an empty range instead of a reversed one.
void FillRect(Surface& surface, int left, int top, int right, int bottom, std::uint32_t pixel) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, surface.StoredWidth());
    bottom = std::min(bottom, surface.StoredHeight());
    for (int y = top; y < bottom; ++y) std::fill(surface.Row(y) + left, surface.Row(y) + std::max(left, right), pixel);
}

void Plot(Surface& surface, int x, int y, std::uint32_t pixel) {
    if (x >= 0 && y >= 0 && x < surface.StoredWidth() && y < surface.StoredHeight()) surface.Row(y)[x] = pixel;
}

}  // namespace

std::string FailedPageText(const TFailedPage& page) {
    return std::to_string(page.number) + " ページを表示できません\n" + page.reason;
}

void DrawFailedPage(Surface& surface, const TRect& to, const TFailedPage& page) {
    const int width = to.Right - to.Left, height = to.Bottom - to.Top;
    if (width <= 0 || height <= 0) return;
    FillRect(surface, to.Left, to.Top, to.Right, to.Bottom, kField);
    // A sixtieth of the shorter side, and at least one pixel: 640 × 480 gives 8, while 50 × 50
    // would give 0 and gets 1.
    const int frame = std::max(1, std::min(width, height) / 60);
    FillRect(surface, to.Left, to.Top, to.Right, to.Top + frame, kFrame);
    FillRect(surface, to.Left, to.Bottom - frame, to.Right, to.Bottom, kFrame);
    FillRect(surface, to.Left, to.Top, to.Left + frame, to.Bottom, kFrame);
    FillRect(surface, to.Right - frame, to.Top, to.Right, to.Bottom, kFrame);
    // The cross, corner to corner, along the longer side.
    const int steps = std::max(width, height);
    // One step for each pixel of the longer side leaves no gaps. On a 300 × 400 card, step 200
    // lands at (150, 200), and its mirror at column 149. The product is taken in 64 bits so that
    // large sides do not overflow.
    for (int i = 0; i < steps; ++i) {
        const int x = to.Left + static_cast<int>(static_cast<std::int64_t>(i) * width / steps);
        const int y = to.Top + static_cast<int>(static_cast<std::int64_t>(i) * height / steps);
        Plot(surface, x, y, kFrame);
        Plot(surface, to.Right - 1 - (x - to.Left), y, kFrame);
    }
    if (width < kSmallestForText || height < kSmallestForText) return;
    const int margin = frame + 6;
    TRect box{std::max(to.Left + margin, 0), std::max(to.Top + margin, 0),
              std::min(to.Right - margin, surface.StoredWidth()), std::min(to.Bottom - margin, surface.StoredHeight())};
    // Behind the text the field is plain, so the cross does not cut it.
    const int middle = (box.Top + box.Bottom) / 2;
    // At most 160 rows around the middle. Halving drops the odd row: 101 becomes 50 above and 50
    // below.
    const int textHeight = std::min((box.Bottom - box.Top), 160);
    box.Top = middle - textHeight / 2;
    box.Bottom = middle + textHeight / 2;
    FillRect(surface, box.Left, box.Top, box.Right, box.Bottom, kField);
    PaintTextInBox(surface, FailedPageText(page), box, kTextRgb, std::nullopt);
}

}  // namespace folivo
