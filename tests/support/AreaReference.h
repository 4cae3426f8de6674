#pragma once

// How close a shown picture is to the ideal one: the source area-averaged
// straight to the shown size, the plain slow way in double precision, and
// the PSNR of the red, green and blue channels between two pictures. It
// shares no code with the viewer's own scaling, so it can judge it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace folivo::testing {

// 0xAARRGGBB pixels, `stride` pixels from one row to the next.
struct PixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;

    std::uint32_t At(int x, int y) const { return pixels[y * stride + x]; }
};

// Each pixel of the result is the mean of the source area it covers, the
// source pixels cut at its edges weighted by the part they cover. The
// result is width × height, rows packed.
std::vector<std::uint32_t> AreaAveraged(const PixelView& source, int width, int height);

// Peak signal-to-noise ratio in dB over red, green and blue; 99 for
// pictures that are the same. Both views must have the same size.
double Psnr(const PixelView& a, const PixelView& b);

}  // namespace folivo::testing
