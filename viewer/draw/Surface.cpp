/*
 * Allocates a surface's pixels by its stored size, which may differ from its nominal one, takes
 * negative sizes as zero and starts with opaque black.
 */
#include "viewer/draw/Surface.h"

#include <algorithm>

namespace folivo {

Surface::Surface(int width, int height, int storedWidth, int storedHeight)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      storedWidth_(std::max(storedWidth, 0)),
      storedHeight_(std::max(storedHeight, 0)),
      pixels_(static_cast<std::size_t>(storedWidth_) * storedHeight_, 0xFF000000u) {}

void Surface::Fill(std::uint32_t pixel) { std::fill(pixels_.begin(), pixels_.end(), pixel); }

}  // namespace folivo
