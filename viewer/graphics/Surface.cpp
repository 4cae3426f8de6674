#include "viewer/graphics/Surface.h"

#include <algorithm>
#include <cstdint>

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

std::uint32_t Surface::AtLogical(int x, int y) const {
    auto stored = [](int logical, int origin, int size, int storedSize) {
        const std::int64_t index = std::int64_t{logical - origin} * storedSize / std::max(size - origin, 1);
        return static_cast<int>(std::clamp<std::int64_t>(index, 0, storedSize - 1));
    };
    return At(stored(x, originX_, width_, storedWidth_), stored(y, originY_, height_, storedHeight_));
}

void Surface::Fill(std::uint32_t pixel) { std::fill(pixels_.begin(), pixels_.end(), pixel); }

}  // namespace folivo
