#include "core/image/BmpDecoder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/image/PictureLimits.h"
#include "core/plugin/DibBits.h"
#include "folivo_spi.h"
#include "spi_picture_limits.h"

namespace folivo {

namespace {

constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kAlphaBitfields = 6;
// Where a BITMAPV3INFOHEADER or longer (V4, V5) keeps its alpha mask.
constexpr std::size_t kAlphaMaskAt = 52;

std::uint32_t U32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24; }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

Error Damaged(const char* why) { return Error{std::string("BMP ファイルが壊れています: ") + why}; }

// Expands run-length encoded rows into one palette index a byte, laid out
// as top-down rows of `stride` bytes. Runs that reach past the picture are
// cut; a file that ends early leaves the rest at index 0, as Windows shows
// such files.
std::vector<std::uint8_t> ExpandRle(const std::uint8_t* p, std::size_t size, int width, int height, std::size_t stride,
                                    bool four) {
    std::vector<std::uint8_t> out(stride * height, 0);
    int x = 0, y = height - 1;  // top-down row number; the file starts at the bottom
    auto put = [&](std::uint8_t index) {
        if (x < width && y >= 0) out[static_cast<std::size_t>(y) * stride + x] = index;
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

// A colour sample with coverage alpha (0 to 255) laid over white.
std::uint32_t OverWhite(std::uint32_t sample, std::uint32_t alpha) {
    return (alpha * sample + (255 - alpha) * 255 + 127) / 255;
}

// Lays a 16- or 32-bit picture whose pixels carry alpha under alphaMask
// over white, as the plug-ins do for PNG, GIF and WebP: the colour a
// transparent pixel hides never shows. A picture whose alpha is zero
// everywhere is left opaque, since many writers declare the mask and never
// fill it; such a file would otherwise show as a blank white page.
void CompositeOnWhite(const DibLayout& layout, const std::uint8_t* bits, std::uint32_t alphaMask, TBitmap& bitmap) {
    const int shift = std::countr_zero(alphaMask);
    const std::uint32_t most = alphaMask >> shift;
    auto alphaAt = [&](int x, int y) {
        const std::uint8_t* row = bits + layout.stride * (layout.topDown ? y : layout.height - 1 - y);
        std::uint32_t raw = layout.bitCount == 32 ? U32(row + 4 * x) : U16(row + 2 * x);
        // In 64 bits: an alpha field can be as wide as the pixel.
        const std::uint64_t alpha = (raw & alphaMask) >> shift;
        return static_cast<std::uint32_t>((alpha * 255 + most / 2) / most);
    };
    bool anyAlpha = false;
    for (int y = 0; y < layout.height && !anyAlpha; ++y)
        for (int x = 0; x < layout.width && !anyAlpha; ++x) anyAlpha = alphaAt(x, y) != 0;
    if (!anyAlpha) return;
    for (int y = 0; y < layout.height; ++y) {
        std::uint32_t* out = bitmap.Row(y);
        for (int x = 0; x < layout.width; ++x) {
            const std::uint32_t a = alphaAt(x, y), c = out[x];
            out[x] = Rgb(static_cast<std::uint8_t>(OverWhite(c >> 16 & 0xFF, a)),
                         static_cast<std::uint8_t>(OverWhite(c >> 8 & 0xFF, a)),
                         static_cast<std::uint8_t>(OverWhite(c & 0xFF, a)));
        }
    }
}

}  // namespace

bool RleDataCanFill(std::int64_t width, std::int64_t height, std::uint64_t dataBytes) {
    return spi_data_can_fill(static_cast<std::uint64_t>(width * height), dataBytes * SPI_RLE_PIXELS_PER_BYTE);
}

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
    // Refused before anything of the declared size is looked at.
    if (static_cast<std::int64_t>(h.width) > SPI_MAX_SIDE ||
        std::abs(static_cast<std::int64_t>(h.height)) > SPI_MAX_SIDE ||
        static_cast<std::uint64_t>(std::max(h.width, 0)) * std::abs(static_cast<std::int64_t>(h.height)) >
            SPI_MAX_PIXELS)
        return Error{"BMP ファイルの画像が大きすぎます"};
    const std::uint32_t compression = h.compression;
    const bool alphaFields = compression == kAlphaBitfields;
    const bool fields = compression == SPI_BITFIELDS || alphaFields;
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
    // Bit-field masks follow a 40-byte header in the file: red, green and
    // blue, and alpha after them for BI_ALPHABITFIELDS. Only the first three
    // reach the pixel reader.
    std::size_t masksSize = (fields && headerSize == 40) ? 12 : 0;
    std::size_t fileMasksSize = masksSize && alphaFields ? 16 : masksSize;
    if (tableAt + fileMasksSize + colours * entrySize > size) return Damaged("パレットが途中で切れています");
    std::uint32_t alphaMask = 0;
    if (h.bitCount == 16 || h.bitCount == 32) {
        if (headerSize >= kAlphaMaskAt + 4)
            alphaMask = U32(header + kAlphaMaskAt);
        else if (alphaFields && headerSize == 40)
            alphaMask = U32(file + tableAt + 12);
    }

    h.size = sizeof h;
    h.clrUsed = static_cast<std::uint32_t>(colours);
    h.compression = rle ? SPI_RGB : fields ? SPI_BITFIELDS : compression;
    if (rle) h.bitCount = 8;  // expanded to one index a byte below
    info.resize(sizeof h + masksSize + colours * 4);
    std::memcpy(info.data(), &h, sizeof h);
    if (masksSize) std::memcpy(info.data() + sizeof h, file + tableAt, masksSize);
    if (fields && headerSize > 40) {
        // Masks inside a longer header: hand them over after ours.
        if (headerSize < 52) return Damaged("ビットフィールドがありません");
        info.insert(info.begin() + sizeof h, header + 40, header + 52);
    }
    for (std::size_t c = 0; c < colours; ++c) {
        const std::uint8_t* e = file + tableAt + fileMasksSize + c * entrySize;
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
        if (!RleDataCanFill(h.width, h.height, bitsSize)) return Damaged(kTooLittleData);
        // Expanded straight into top-down 8-bit rows padded to 4 bytes.
        const std::size_t stride = (static_cast<std::size_t>(h.width) + 3) & ~std::size_t{3};
        expanded = ExpandRle(bits, bitsSize, h.width, h.height, stride, compression == kRle4);
        reinterpret_cast<SpiBitmapInfoHeader*>(info.data())->height = -h.height;
        bits = expanded.data();
        bitsSize = expanded.size();
    }
    std::optional<DibLayout> layout = CheckDib(info.data(), info.size(), bitsSize);
    if (!layout) return Damaged("画素データが足りないか、形式に対応していません");
    bitmap.SetSize(layout->width, layout->height);
    SetDIBits(*layout, bits, bitmap);
    // Bits that also carry a colour are no alpha (a BI_RGB header may
    // repeat the masks of its plain layout).
    alphaMask &= ~(layout->masks[0] | layout->masks[1] | layout->masks[2]);
    if (alphaMask && (layout->bitCount == 16 || layout->bitCount == 32))
        CompositeOnWhite(*layout, bits, alphaMask, bitmap);
    return {};
}

}  // namespace folivo
