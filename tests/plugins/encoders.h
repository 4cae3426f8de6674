// Test inputs made on the spot with the formats' own encoders, so tests know
// every pixel they expect back.
#pragma once

#include "spi_plugin.h"

#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// 8-bit RGBA PNG.
Bytes encodePngRgba(int width, int height, const std::vector<Rgba>& pixels);
// 8-bit gray PNG.
Bytes encodePngGray(int width, int height, const Bytes& samples);
// 8-bit grey PNG with alpha: grey and alpha samples a pixel.
Bytes encodePngGrayAlpha(int width, int height, const Bytes& samples);
// 16-bit RGB PNG: three samples a pixel, top row first.
Bytes encodePngRgb16(int width, int height, const std::vector<uint16_t>& samples);

// A PNG of IHDR (8-bit gray), an IDAT holding no pixels and IEND: enough
// for a decoder to learn the size, nothing to decode.
Bytes pngHeaderOnly(uint32_t width, uint32_t height);

struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    Bytes indexes;              // width * height colour indexes, top row first
    std::vector<Rgb> colors;    // a local colour table when not empty
    int transparentIndex = -1;  // written in a graphic control extension when >= 0
    int delay = 0;              // hundredths of a second; likewise written when > 0
};

// A GIF89a file; colour tables are padded to a power of two with black.
Bytes encodeGif(int screenWidth, int screenHeight, const std::vector<Rgb>& globalColors,
                const std::vector<GifFrame>& frames);

Bytes encodeWebpLossless(int width, int height, const std::vector<Rgba>& pixels);
Bytes encodeWebpLossy(int width, int height, const std::vector<Rgb>& pixels);
// The WebP file with a chunk (e.g. "EXIF", "ICCP") added by libwebpmux.
Bytes webpWithChunk(const Bytes& plain, const char fourcc[4], const std::string& payload);

// A lossless animation with one frame per entry, each covering the canvas.
Bytes encodeAnimatedWebp(int width, int height, const std::vector<std::vector<Rgba>>& frames);
