#pragma once

// Picture files made on the spot, with pixels a test knows.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct jpeg_compress_struct;

namespace folivo::testing {

// 0xRRGGBB of the pixel at (x, y), y from the top.
using PixelFunction = std::function<std::uint32_t(int x, int y)>;

// A 24-bit Windows bitmap file.
std::string MakeBmp24(int width, int height, const PixelFunction& pixel);

// A baseline JPEG (quality 95).
std::string MakeJpeg(int width, int height, const PixelFunction& pixel);

// A JPEG of 8-bit samples, `components` a pixel (1 grey, 3 RGB), rows top
// down; `configure` adjusts the encoder after its defaults.
std::string EncodeJpeg(int width, int height, int components, const std::vector<unsigned char>& samples,
                       const std::function<void(jpeg_compress_struct&)>& configure);

// A PNG file (8-bit RGB).
std::string MakePng(int width, int height, const PixelFunction& pixel);

// A JPEG with the look of a scanned page: paper, lines of text-like strokes
// and some noise, different for each seed. It compresses as real scans do.
std::string MakeScannedPageJpeg(int width, int height, int seed);

}  // namespace folivo::testing
