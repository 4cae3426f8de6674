/*
 * Clips the picture's rectangle to the frame and copies the overlap row by row, opaque and
 * unscaled; a null picture or a scaled one leaves the frame as it was.
 */
#include "viewer/platform/qt/PictureOverlay.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace folivo {

void LayOver(const PictureOnDisplay& over, QImage& frame) {
    const Surface* picture = over.picture;
    if (picture == nullptr || picture->IsScaled()) return;
    const int left = std::max(over.x, 0), right = std::min(over.x + picture->Width(), frame.width());
    const int top = std::max(over.y, 0), bottom = std::min(over.y + picture->Height(), frame.height());
    if (left >= right) return;
    // At x = -10 the copy starts at frame column 0 and picture column 10.
    for (int y = top; y < bottom; ++y)
        std::memcpy(reinterpret_cast<std::uint32_t*>(frame.scanLine(y)) + left, picture->Row(y - over.y) + (left - over.x),
                    static_cast<std::size_t>(right - left) * sizeof(std::uint32_t));
}

}  // namespace folivo
