#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "core/image/PixelMemory.h"

namespace folivo {

// A picture in memory, owned by whoever decodes into it: 32-bit pixels,
// 0xAARRGGBB with alpha always 0xFF, rows top-down with no padding.
// Memory for pixels that a writer fills itself: growing it leaves the new
// pixels as they come, with no zero fill to be overwritten at once.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    // Large buffers come from memory that can be kept and reused.
    T* allocate(std::size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        if (n * sizeof(T) < pixel_memory::kLargeBytes) return std::allocator<T>::allocate(n);
        return static_cast<T*>(pixel_memory::Take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) < pixel_memory::kLargeBytes)
            std::allocator<T>::deallocate(p, n);
        else
            pixel_memory::Give(p);
    }
};
template <typename T, typename U>
bool operator==(const UninitialisedAllocator<T>&, const UninitialisedAllocator<U>&) noexcept {
    return true;
}
using PixelBuffer = std::vector<std::uint32_t, UninitialisedAllocator<std::uint32_t>>;

class TBitmap {
public:
    TBitmap() = default;
    TBitmap(int width, int height) { SetSize(width, height); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // Changing a side keeps the pixels that still fit; new ones are black.
    void SetWidth(int width) { SetSize(width, height_); }
    void SetHeight(int height) { SetSize(width_, height); }
    void SetSize(int width, int height);
    // Sets the size for a writer that fills every pixel: the pixels are left
    // undefined, and the memory is kept when it is large enough.
    void Reshape(int width, int height);

    std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint32_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    std::uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
    void SetPixel(int x, int y, std::uint32_t argb) { Row(y)[x] = argb; }

    std::uint32_t* Data() { return pixels_.data(); }
    const std::uint32_t* Data() const { return pixels_.data(); }

    // Hands the pixels (rows top-down, Width() apart) to a new owner without
    // a copy; the bitmap is left empty.
    PixelBuffer ReleasePixels() {
        width_ = height_ = 0;
        return std::move(pixels_);
    }

private:
    int width_ = 0;
    int height_ = 0;
    PixelBuffer pixels_;
};

inline constexpr std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return 0xFF000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

}  // namespace folivo
