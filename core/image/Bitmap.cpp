/*
 * Resizes a bitmap's pixel buffer, either carrying the overlapping top-left pixels across or
 * leaving the contents undefined.
 */
#include "core/image/Bitmap.h"

#include <algorithm>

namespace folivo {

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    // A fresh buffer is needed because a new width moves where each row after the first starts.
    PixelBuffer pixels(static_cast<std::size_t>(width) * height, 0xFF000000u);
    const int keepW = std::min(width, width_), keepH = std::min(height, height_);
    for (int y = 0; y < keepH; ++y)
        std::copy_n(pixels_.data() + static_cast<std::size_t>(y) * width_, keepW,
                    pixels.data() + static_cast<std::size_t>(y) * width);
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
}

}  // namespace folivo

namespace folivo {

void TBitmap::Reshape(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // The allocator's argument-less construct leaves added pixels unwritten here.
    pixels_.resize(static_cast<std::size_t>(width_) * height_);
}

}  // namespace folivo
