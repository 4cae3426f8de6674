#include "core/image/BmpDecoder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/image/BmpHeader.h"
#include "core/plugin/DibBits.h"
#include "folivo_spi.h"
#include "spi_picture_limits.h"

namespace folivo {

namespace {

std::uint32_t U32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24; }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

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
    Result<BmpHeader> read = ReadBmpHeader(fileBytes, fileBytes.size());
    if (!read) return read.error();
    BmpHeader& header = read.value();
    const auto* file = reinterpret_cast<const std::uint8_t*>(fileBytes.data());
    std::uint8_t* table = header.info.data() + header.info.size() - header.colours * 4;
    for (std::size_t c = 0; c < header.colours; ++c) {
        const std::uint8_t* e = file + header.paletteAt + c * header.paletteEntrySize;
        std::uint8_t* q = table + c * 4;
        q[0] = e[0], q[1] = e[1], q[2] = e[2], q[3] = 0;
    }

    const std::uint8_t* bits = file + header.bitsOffset;
    std::size_t bitsSize = fileBytes.size() - header.bitsOffset;
    std::vector<std::uint8_t> expanded;
    if (header.rle) {
        expanded = ExpandRle(bits, bitsSize, header.width, header.height, header.rleStride, header.rle4);
        bits = expanded.data();
        bitsSize = expanded.size();
    }
    std::optional<DibLayout> layout = CheckDib(header.info.data(), header.info.size(), bitsSize);
    if (!layout) return BmpDamaged("画素データが足りないか、形式に対応していません");
    bitmap.SetSize(layout->width, layout->height);
    SetDIBits(*layout, bits, bitmap);
    // Bits that also carry a colour are no alpha (a BI_RGB header may
    // repeat the masks of its plain layout).
    const std::uint32_t alphaMask = header.alphaMask & ~(layout->masks[0] | layout->masks[1] | layout->masks[2]);
    if (alphaMask && (layout->bitCount == 16 || layout->bitCount == 32))
        CompositeOnWhite(*layout, bits, alphaMask, bitmap);
    return {};
}

}  // namespace folivo
