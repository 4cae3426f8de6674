#include "core/image/BmpDecoder.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/plugin/DibBits.h"
#include "folivo_spi.h"

namespace folivo {

namespace {

constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;

std::uint32_t U32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24; }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

Error Damaged(const char* why) { return Error{std::string("BMP ファイルが壊れています: ") + why}; }

// Expands run-length encoded rows into one palette index a byte, top row
// first. Runs that reach past the picture are cut; a file that ends early
// leaves the rest at index 0, as Windows shows such files.
std::vector<std::uint8_t> ExpandRle(const std::uint8_t* p, std::size_t size, int width, int height, bool four) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height, 0);
    int x = 0, y = height - 1;  // top-down row number; the file starts at the bottom
    auto put = [&](std::uint8_t index) {
        if (x < width && y >= 0) out[static_cast<std::size_t>(y) * width + x] = index;
        if (x <= width) ++x;
    };
    std::size_t i = 0;
    while (i + 1 < size && y >= 0) {
        std::uint8_t count = p[i], value = p[i + 1];
        i += 2;
        if (count > 0) {
            for (int k = 0; k < count; ++k) put(four ? (k % 2 ? value & 0x0F : value >> 4) : value);
        } else if (value == 0) {  // end of line
            x = 0;
            --y;
        } else if (value == 1) {  // end of picture
            break;
        } else if (value == 2) {  // delta
            if (i + 1 >= size) break;
            x = std::min(x + p[i], width);
            y -= p[i + 1];
            i += 2;
        } else {  // a literal run of `value` pixels, padded to 16 bits
            std::size_t bytes = four ? (value + 1u) / 2 : value;
            if (i + bytes > size) break;
            for (int k = 0; k < value; ++k) put(four ? (k % 2 ? p[i + k / 2] & 0x0F : p[i + k / 2] >> 4) : p[i + k]);
            i += (bytes + 1) & ~std::size_t{1};
        }
    }
    return out;
}

}  // namespace

Status DecodeBmp(std::string_view fileBytes, TBitmap& bitmap) {
    const auto* file = reinterpret_cast<const std::uint8_t*>(fileBytes.data());
    const std::size_t size = fileBytes.size();
    if (size < 14 + 12 || file[0] != 'B' || file[1] != 'M') return Damaged("BM で始まっていません");
    const std::uint32_t bitsOffset = U32(file + 10);
    const std::uint8_t* header = file + 14;
    const std::uint32_t headerSize = U32(header);
    if (headerSize < 12 || 14 + std::size_t{headerSize} > size) return Damaged("ヘッダーが短すぎます");

    // Rebuild the header and colour table in the layout the DIB reader takes.
    SpiBitmapInfoHeader h{};
    std::vector<std::uint8_t> info;
    std::size_t tableAt = 14 + headerSize;
    std::size_t entrySize = 4;
    if (headerSize == 12) {  // OS/2: 16-bit sides, three-byte palette entries
        h.width = U16(header + 4);
        h.height = static_cast<std::int16_t>(U16(header + 6));
        h.planes = U16(header + 8);
        h.bitCount = U16(header + 10);
        entrySize = 3;
    } else {
        if (headerSize < 40) return Damaged("ヘッダーが短すぎます");
        std::memcpy(&h, header, sizeof h);
    }
    const std::uint32_t compression = h.compression;
    const bool rle = compression == kRle8 || compression == kRle4;
    if (rle && (h.bitCount != (compression == kRle8 ? 8 : 4) || h.height < 0))
        return Damaged("圧縮形式とビット数が合いません");

    std::size_t colours = 0;
    if (h.bitCount <= 8) colours = h.clrUsed ? h.clrUsed : std::size_t{1} << h.bitCount;
    // An OS/2 header has no colour count: the palette fills the room before
    // the pixels.
    if (headerSize == 12 && h.bitCount <= 8 && bitsOffset > tableAt)
        colours = std::min(colours, (bitsOffset - tableAt) / entrySize);
    if (colours > 256) return Damaged("パレットが大きすぎます");
    // Bit-field masks follow a 40-byte header in the file.
    std::size_t masksSize = (compression == SPI_BITFIELDS && headerSize == 40) ? 12 : 0;
    if (tableAt + masksSize + colours * entrySize > size) return Damaged("パレットが途中で切れています");

    h.size = sizeof h;
    h.clrUsed = static_cast<std::uint32_t>(colours);
    h.compression = rle ? SPI_RGB : compression;
    if (rle) h.bitCount = 8;  // expanded to one index a byte below
    info.resize(sizeof h + masksSize + colours * 4);
    std::memcpy(info.data(), &h, sizeof h);
    if (masksSize) std::memcpy(info.data() + sizeof h, file + tableAt, masksSize);
    if (compression == SPI_BITFIELDS && headerSize > 40) {
        // Masks inside a longer header: hand them over after ours.
        if (headerSize < 52) return Damaged("ビットフィールドがありません");
        info.insert(info.begin() + sizeof h, header + 40, header + 52);
    }
    for (std::size_t c = 0; c < colours; ++c) {
        const std::uint8_t* e = file + tableAt + masksSize + c * entrySize;
        std::uint8_t* q = info.data() + info.size() - colours * 4 + c * 4;
        q[0] = e[0], q[1] = e[1], q[2] = e[2], q[3] = 0;
    }

    if (bitsOffset >= size) return Damaged("画素データがありません");
    const std::uint8_t* bits = file + bitsOffset;
    std::size_t bitsSize = size - bitsOffset;
    std::vector<std::uint8_t> expanded;
    if (rle) {
        if (h.width <= 0 || h.height <= 0 || h.width > SPI_MAX_SIDE || h.height > SPI_MAX_SIDE ||
            static_cast<std::uint64_t>(h.width) * h.height > SPI_MAX_PIXELS)
            return Damaged("画像の大きさが不正です");
        std::vector<std::uint8_t> indexes = ExpandRle(bits, bitsSize, h.width, h.height, compression == kRle4);
        // Lay the indexes out as top-down 8-bit rows padded to 4 bytes.
        std::size_t stride = (static_cast<std::size_t>(h.width) + 3) & ~std::size_t{3};
        expanded.assign(stride * h.height, 0);
        for (int y = 0; y < h.height; ++y)
            std::memcpy(expanded.data() + stride * y, indexes.data() + static_cast<std::size_t>(y) * h.width, h.width);
        reinterpret_cast<SpiBitmapInfoHeader*>(info.data())->height = -h.height;
        bits = expanded.data();
        bitsSize = expanded.size();
    }
    std::optional<DibLayout> layout = CheckDib(info.data(), info.size(), bitsSize);
    if (!layout) return Damaged("画素データが足りないか、形式に対応していません");
    bitmap.SetSize(layout->width, layout->height);
    SetDIBits(*layout, bits, bitmap);
    return {};
}

}  // namespace folivo
