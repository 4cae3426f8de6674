#pragma once

#include <cstdint>
#include <vector>

#include "core/image/Bitmap.h"

namespace folivo {

// Pixels as the draw screen keeps them: 0xFFRRGGBB, rows top-down, no
// padding. A surface has a logical size, the one every rectangle given to
// it is measured in, and holds its pixels at that size or, for a big page,
// at a smaller scale and only from a corner on (a page's pixels above and
// left of where it was loaded from are never defined); blits map logical
// rectangles onto the stored pixels.
class Surface {
public:
    Surface() = default;
    // A surface stored at its logical size.
    Surface(int width, int height) : Surface(width, height, width, height) {}
    // A surface whose pixels are stored at storedWidth × storedHeight.
    Surface(int width, int height, int storedWidth, int storedHeight);
    // A surface storing only its logical area from (originX, originY) to its
    // right and bottom edges, at storedWidth × storedHeight.
    Surface(int width, int height, int originX, int originY, int storedWidth, int storedHeight);
    // A surface whose stored pixels (storedWidth × storedHeight, rows
    // top-down, made elsewhere and taken over without a copy) span only
    // spanWidth × spanHeight logical pixels from its top-left corner; the
    // logical pixels past them repeat the stored edge.
    Surface(int width, int height, int spanWidth, int spanHeight, int storedWidth, int storedHeight,
            PixelBuffer pixels);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int StoredWidth() const { return storedWidth_; }
    int StoredHeight() const { return storedHeight_; }
    int OriginX() const { return originX_; }
    int OriginY() const { return originY_; }
    // How many logical pixels from the origin the stored ones stand for.
    int SpanWidth() const { return spanWidth_ > 0 ? spanWidth_ : width_ - originX_; }
    int SpanHeight() const { return spanHeight_ > 0 ? spanHeight_ : height_ - originY_; }
    bool IsScaled() const { return storedWidth_ != width_ || storedHeight_ != height_; }

    std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * storedWidth_; }
    const std::uint32_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * storedWidth_; }
    std::uint32_t* Data() { return pixels_.data(); }
    const std::uint32_t* Data() const { return pixels_.data(); }
    std::size_t ByteSize() const { return pixels_.size() * sizeof(std::uint32_t); }

    // A stored pixel (stored coordinates).
    std::uint32_t At(int x, int y) const { return Row(y)[x]; }
    // The stored pixel that stands for logical pixel (x, y).
    std::uint32_t AtLogical(int x, int y) const;
    void Fill(std::uint32_t pixel);

private:
    int width_ = 0;
    int height_ = 0;
    int storedWidth_ = 0;
    int storedHeight_ = 0;
    int originX_ = 0;
    int originY_ = 0;
    int spanWidth_ = 0;   // 0: to the right edge
    int spanHeight_ = 0;  // 0: to the bottom edge
    PixelBuffer pixels_;
};

}  // namespace folivo
