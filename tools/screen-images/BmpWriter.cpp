/*
 * Builds complete BMP files in memory as byte vectors. Both encoders first write the headers,
 * whose sizes and offsets are computed in advance, then append any palette and the rows from the
 * bottom up. What they append must therefore match the counts given to Headers exactly. Nothing is
 * written to disk here.
 */
#include "BmpWriter.h"

#include <stdexcept>

namespace screen_images {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::int32_t kPixelsPerMetre = 2835;  // 72 dots per inch

// Writes the low byte first, whatever the machine's own byte order: 2835, or 0x0B13, in 4 bytes
// becomes 13 0B 00 00.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Rounds a row up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, and 151 / 32 * 4 gives
// 16 bytes.
int RowBytes(int width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

std::vector<std::uint8_t> Headers(int width, int height, int bitsPerPixel, int paletteEntries) {
    // The palette lies between headers and pixels at 4 bytes an entry: 54 without one, 54 + 64 =
    // 118 for 16 entries.
    const std::uint32_t offBits = kFileHeaderSize + kInfoHeaderSize + 4u * paletteEntries;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(RowBytes(width, bitsPerPixel)) * height;
    std::vector<std::uint8_t> out;
    out.reserve(offBits + imageSize);
    out.push_back('B');
    out.push_back('M');
    PutLe(out, offBits + imageSize, 4);
    PutLe(out, 0, 4);  // two reserved words
    PutLe(out, offBits, 4);

    PutLe(out, kInfoHeaderSize, 4);
    PutLe(out, static_cast<std::uint32_t>(width), 4);
    PutLe(out, static_cast<std::uint32_t>(height), 4);  // positive: bottom-up rows
    PutLe(out, 1, 2);                                   // planes
    PutLe(out, static_cast<std::uint32_t>(bitsPerPixel), 2);
    PutLe(out, 0, 4);  // BI_RGB
    PutLe(out, imageSize, 4);
    PutLe(out, kPixelsPerMetre, 4);
    PutLe(out, kPixelsPerMetre, 4);
    PutLe(out, static_cast<std::uint32_t>(paletteEntries), 4);
    PutLe(out, 0, 4);  // all colours important
    return out;
}

// Padding is counted from the row's own start, because the pixels of a 24-bit file begin at 54,
// which is not a multiple of 4.
void PadRow(std::vector<std::uint8_t>& out, std::size_t rowStart, int rowBytes) {
    while (out.size() - rowStart < static_cast<std::size_t>(rowBytes)) out.push_back(0);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp24(const QImage& image) {
    // The conversion guarantees 32-bit pixels, so that each scan line can be read as QRgb below.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int rowBytes = RowBytes(rgb.width(), 24);
    std::vector<std::uint8_t> out = Headers(rgb.width(), rgb.height(), 24, 0);
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            out.push_back(static_cast<std::uint8_t>(qBlue(line[x])));
            out.push_back(static_cast<std::uint8_t>(qGreen(line[x])));
            out.push_back(static_cast<std::uint8_t>(qRed(line[x])));
        }
        PadRow(out, rowStart, rowBytes);
    }
    return out;
}

std::vector<std::uint8_t> EncodeIndexedBmp(const IndexedImage& image, int bitsPerPixel) {
    if (bitsPerPixel != 4 && bitsPerPixel != 8) throw std::invalid_argument("BMP depth must be 4 or 8");
    const int entries = 1 << bitsPerPixel;
    if (image.palette.size() > static_cast<std::size_t>(entries)) {
        throw std::invalid_argument("palette too large for the BMP depth");
    }
    const int rowBytes = RowBytes(image.width, bitsPerPixel);
    std::vector<std::uint8_t> out = Headers(image.width, image.height, bitsPerPixel, entries);
    // All 16 or 256 entries are written, since the pixel offset counts them; those beyond the
    // given palette are black.
    for (int i = 0; i < entries; ++i) {
        const QRgb colour = i < static_cast<int>(image.palette.size()) ? image.palette[i] : qRgb(0, 0, 0);
        out.push_back(static_cast<std::uint8_t>(qBlue(colour)));
        out.push_back(static_cast<std::uint8_t>(qGreen(colour)));
        out.push_back(static_cast<std::uint8_t>(qRed(colour)));
        out.push_back(0);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        const std::uint8_t* row = image.indices.data() + static_cast<std::size_t>(y) * image.width;
        for (int x = 0; x < image.width; ++x) {
            // The limit is the depth's entry count, not the palette's size. At 4 bits it keeps an
            // index from spilling into its neighbour's nibble.
            if (row[x] >= entries) throw std::invalid_argument("palette index out of range");
            if (bitsPerPixel == 8) {
                out.push_back(row[x]);
            } else if (x % 2 == 0) {
                out.push_back(static_cast<std::uint8_t>(row[x] << 4));  // left pixel in the high nibble
            } else {
                // Completes the byte pushed for the pixel to the left: indices 3 and 10 give 0x30,
                // then 0x3A. With an odd width the last low nibble stays 0.
                out.back() |= row[x];
            }
        }
        PadRow(out, rowStart, rowBytes);
    }
    return out;
}

}  // namespace screen_images
