#pragma once
// Windows BMP files as the viewer's own reader expects them: a 14-byte file
// header, a 40-byte BITMAPINFOHEADER, a palette for 4 and 8 bits, and
// uncompressed bottom-up rows padded to 4 bytes. Qt's writer cannot write
// 4-bit files, hence this one.

#include <QImage>
#include <cstdint>
#include <vector>

namespace screen_images {

// A picture as palette indices, one byte per pixel whatever the file depth.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<QRgb> palette;
    std::vector<std::uint8_t> indices;  // row by row, top row first
};

std::vector<std::uint8_t> EncodeBmp24(const QImage& image);

// bitsPerPixel is 4 or 8; the palette is written padded to 16 or 256 entries.
std::vector<std::uint8_t> EncodeIndexedBmp(const IndexedImage& image, int bitsPerPixel);

}  // namespace screen_images
