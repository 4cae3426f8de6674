/*
 * Paints a frame from filled rectangles alone, each one over those before it: the grid first, then
 * the bar, the corner squares, the border and the cross, so the border stays whole where the bar
 * and squares touch it.
 */
#include "viewer/platform/qt/demo/TestPattern.h"

#include <cstdint>

namespace folivo {

namespace {

// Right and bottom are exclusive. Pixels outside the surface are skipped one by one, so callers
// may pass rectangles that hang over an edge, as the bar and the cross do.
void FillRect(Surface& surface, int left, int top, int right, int bottom, std::uint32_t colour) {
    for (int y = top; y < bottom; ++y) {
        if (y < 0 || y >= surface.Height()) continue;
        for (int x = left; x < right; ++x) {
            if (x >= 0 && x < surface.Width()) surface.Row(y)[x] = colour;
        }
    }
}

}  // namespace

void DrawTestPattern(Surface& surface, int frameNumber, int pointerX, int pointerY) {
    const int width = surface.Width();
    const int height = surface.Height();
    surface.Fill(0xFF202840u);
    for (int x = 0; x < width; x += 40) FillRect(surface, x, 0, x + 1, height, 0xFF506080u);
    for (int y = 0; y < height; y += 40) FillRect(surface, 0, y, width, y + 1, 0xFF506080u);
    // Moves 4 pixels a frame and starts again at the left: at a width of 640, frame 160 is back at
    // 0.
    const int barX = (frameNumber * 4) % width;
    FillRect(surface, barX, 0, barX + 16, height, 0xFFFFD020u);
    FillRect(surface, 0, 0, 32, 32, 0xFFFF0000u);
    FillRect(surface, width - 32, 0, width, 32, 0xFF00FF00u);
    FillRect(surface, 0, height - 32, 32, height, 0xFF0000FFu);
    FillRect(surface, 0, 0, width, 1, 0xFFFFFFFFu);
    FillRect(surface, 0, height - 1, width, height, 0xFFFFFFFFu);
    FillRect(surface, 0, 0, 1, height, 0xFFFFFFFFu);
    FillRect(surface, width - 1, 0, width, height, 0xFFFFFFFFu);
    FillRect(surface, pointerX - 10, pointerY, pointerX + 11, pointerY + 1, 0xFFFF00FFu);
    FillRect(surface, pointerX, pointerY - 10, pointerX + 1, pointerY + 11, 0xFFFF00FFu);
}

}  // namespace folivo
