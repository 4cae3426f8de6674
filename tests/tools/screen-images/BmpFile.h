#pragma once
// A small reader for the uncompressed BMP files the viewer carries, written
// apart from the generator's writer so the tests read what is committed the
// way a loader would.

#include <cstdint>
#include <string>
#include <vector>

namespace screen_images::testing {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
    bool IsWhite() const { return r == 255 && g == 255 && b == 255; }
};

struct BmpFile {
    std::uint32_t fileSizeField = 0;  // as the file header states it
    std::size_t actualSize = 0;
    std::uint32_t pixelOffset = 0;
    std::uint32_t infoHeaderSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;  // positive: rows stored bottom-up
    std::uint16_t planes = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t paletteEntries = 0;
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> bytes;

    std::size_t RowBytes() const { return (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4; }

    // (x, y) with y counted from the top row.
    Rgb At(int x, int y) const;
};

// Throws std::runtime_error when the file is missing, short or not a plain
// BITMAPINFOHEADER file of 4, 8 or 24 bits.
BmpFile ReadBmp(const std::string& path);

}  // namespace screen_images::testing
