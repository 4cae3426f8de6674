/*
 * Builds pixel stores whose logical and stored sizes may differ, and maps logical points onto
 * stored pixels. Negative sizes become 0, and new pixels start opaque black.
 */
#include "viewer/graphics/Surface.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace folivo {

Surface::Surface(int width, int height, int storedWidth, int storedHeight)
    : Surface(width, height, 0, 0, storedWidth, storedHeight) {}

Surface::Surface(int width, int height, int originX, int originY, int storedWidth, int storedHeight)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      storedWidth_(std::max(storedWidth, 0)),
      storedHeight_(std::max(storedHeight, 0)),
      originX_(std::clamp(originX, 0, std::max(width_ - 1, 0))),
      originY_(std::clamp(originY, 0, std::max(height_ - 1, 0))),
      pixels_(static_cast<std::size_t>(storedWidth_) * storedHeight_, 0xFF000000u) {}

// Delegates with a stored size of 0 so that no pixels are allocated before the given buffer is
// moved in.
Surface::Surface(int width, int height, int spanWidth, int spanHeight, int storedWidth, int storedHeight,
                 PixelBuffer pixels)
    : Surface(width, height, 0, 0, 0, 0) {
    if (storedWidth <= 0 || storedHeight <= 0 ||
        pixels.size() != static_cast<std::size_t>(storedWidth) * static_cast<std::size_t>(storedHeight))
        throw std::invalid_argument("surface pixels do not match their size");
    storedWidth_ = storedWidth;
    storedHeight_ = storedHeight;
    // A span is kept at 1 or more because 0 means "to the edge" in SpanWidth and SpanHeight.
    spanWidth_ = std::clamp(spanWidth, 1, std::max(width_, 1));
    spanHeight_ = std::clamp(spanHeight, 1, std::max(height_, 1));
    pixels_ = std::move(pixels);
}

std::uint32_t Surface::AtLogical(int x, int y) const {
    auto stored = [](int logical, int origin, int span, int storedSize) {
        // With origin 200, span 800 and 400 stored pixels, x = 600 gives 400 * 400 / 800 = 200.
        // The product is 64-bit so it cannot overflow; points outside the span take the nearest
        // edge pixel.
        const std::int64_t index = std::int64_t{logical - origin} * storedSize / std::max(span, 1);
        return static_cast<int>(std::clamp<std::int64_t>(index, 0, storedSize - 1));
    };
    return At(stored(x, originX_, SpanWidth(), storedWidth_), stored(y, originY_, SpanHeight(), storedHeight_));
}

void Surface::Fill(std::uint32_t pixel) { std::fill(pixels_.begin(), pixels_.end(), pixel); }

}  // namespace folivo
