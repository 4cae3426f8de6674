/*
 * Reads a BMP file into memory, checks its header and looks up single pixels in the stored bytes.
 * ReadBmp keeps the raw file and decodes only the header fields and palette; BmpFile::At later
 * finds a pixel from those fields, so it relies on the checks made while reading. Problems are
 * reported as exceptions.
 */
#include "BmpFile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace screen_images::testing {
namespace {

// Joins count bytes, lowest first, by starting at the highest: 36 00 00 00 in hex gives 54.
// Reading past the end throws.
std::uint32_t Le(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
    if (at + count > bytes.size()) throw std::runtime_error("BMP header cut short");
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
    return value;
}

}  // namespace

Rgb BmpFile::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) throw std::out_of_range("pixel outside the picture");
    // Rows are stored bottom-up, so the top row, y = 0, is the last one in the file.
    const std::size_t row = pixelOffset + RowBytes() * static_cast<std::size_t>(height - 1 - y);
    switch (bitsPerPixel) {
        case 24: {
            const std::size_t at = row + 3 * static_cast<std::size_t>(x);
            // Pixels are stored blue, green, red, hence the reversed offsets.
            return {bytes.at(at + 2), bytes.at(at + 1), bytes.at(at)};
        }
        case 8:
            return palette.at(bytes.at(row + x));
        case 4: {
            // Two pixels share a byte, the left one in the high half: x = 5 reads byte 2 and takes
            // its low four bits.
            const std::uint8_t pair = bytes.at(row + x / 2);
            return palette.at(x % 2 == 0 ? pair >> 4 : pair & 0x0F);
        }
        default:
            throw std::runtime_error("unsupported depth");
    }
}

BmpFile ReadBmp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    BmpFile file;
    file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    file.actualSize = file.bytes.size();
    // 54 is the 14-byte file header plus the 40-byte info header, so the fixed fields below are
    // present.
    if (file.actualSize < 54 || file.bytes[0] != 'B' || file.bytes[1] != 'M') {
        throw std::runtime_error(path + " is not a BMP file");
    }
    file.fileSizeField = Le(file.bytes, 2, 4);
    file.pixelOffset = Le(file.bytes, 10, 4);
    file.infoHeaderSize = Le(file.bytes, 14, 4);
    file.width = static_cast<std::int32_t>(Le(file.bytes, 18, 4));
    file.height = static_cast<std::int32_t>(Le(file.bytes, 22, 4));
    file.planes = static_cast<std::uint16_t>(Le(file.bytes, 26, 2));
    file.bitsPerPixel = static_cast<std::uint16_t>(Le(file.bytes, 28, 2));
    file.compression = Le(file.bytes, 30, 4);
    file.paletteEntries = Le(file.bytes, 46, 4);
    if (file.infoHeaderSize != 40 || file.compression != 0 || file.width <= 0 || file.height <= 0 ||
        (file.bitsPerPixel != 4 && file.bitsPerPixel != 8 && file.bitsPerPixel != 24)) {
        throw std::runtime_error(path + " is not a plain uncompressed BMP of 4, 8 or 24 bits");
    }
    if (file.bitsPerPixel < 24) {
        // Zero entries stands for the full palette, 16 colours at 4 bits and 256 at 8.
        const std::uint32_t entries = file.paletteEntries != 0 ? file.paletteEntries : 1u << file.bitsPerPixel;
        for (std::uint32_t i = 0; i < entries; ++i) {
            // The palette follows the headers in four-byte steps: entry 3 starts at 14 + 40 + 12 =
            // 66.
            const std::size_t at = 14 + file.infoHeaderSize + 4 * i;
            file.palette.push_back({static_cast<std::uint8_t>(Le(file.bytes, at + 2, 1)),
                                    static_cast<std::uint8_t>(Le(file.bytes, at + 1, 1)),
                                    static_cast<std::uint8_t>(Le(file.bytes, at, 1))});
        }
    }
    if (file.pixelOffset + file.RowBytes() * file.height > file.actualSize) {
        throw std::runtime_error(path + " holds fewer pixel rows than its header says");
    }
    return file;
}

}  // namespace screen_images::testing
