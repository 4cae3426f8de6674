/*
 * Turns a device-independent bitmap held in two memory blocks, header and pixels, into the 32-bit
 * pixels of a TBitmap. CheckDib copies the header out, works out where the masks and colour table
 * lie and how long a row is, and gives up at the first thing that does not fit. SetDIBits then
 * copies the rows without checking block sizes again, so it needs a layout that CheckDib returned
 * for the same blocks.
 */
#include "core/plugin/DibBits.h"

#include <cstring>

#include "spi_picture_limits.h"

namespace folivo {

namespace {

std::uint32_t Read32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// A channel under a bit mask, scaled to 0-255.
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask) {
    // The loop below would never end on a zero mask.
    if (mask == 0) return 0;
    int shift = 0;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++shift;
    }
    // In 64 bits: a field can be as wide as the pixel.
    const std::uint64_t value = (pixel >> shift) & mask;
    // Adding half the mask rounds to the nearest value. With a mask of 0x1F after the shift, 16
    // gives (4080 + 15) / 31 = 132, and 31 gives 255.
    return static_cast<std::uint8_t>((value * 255u + mask / 2) / mask);
}

bool ContiguousMask(std::uint32_t mask) {
    if (mask == 0) return false;
    while (!(mask & 1u)) mask >>= 1;
    // A run of ones shares no bit with the number after it: 0x1F & 0x20 is 0, while 0x1B & 0x1C
    // leaves 0x18 and is refused. A full 32-bit mask wraps to 0 and passes.
    return (mask & (mask + 1)) == 0;
}

}  // namespace

std::optional<DibLayout> CheckDib(const void* info, std::size_t infoSize, std::size_t bitsSize) {
    if (!info || infoSize < sizeof(SpiBitmapInfoHeader)) return std::nullopt;
    SpiBitmapInfoHeader h;
    std::memcpy(&h, info, sizeof h);
    if (h.size < sizeof h || h.size > infoSize) return std::nullopt;

    DibLayout d;
    // A negative height marks top-down rows.
    const std::int64_t rows = h.height < 0 ? -std::int64_t{h.height} : h.height;
    if (spi_picture_size(h.width, rows) != SPI_PICTURE_SIZE_OK) return std::nullopt;
    d.width = h.width;
    d.height = static_cast<int>(rows);
    d.topDown = h.height < 0;

    d.bitCount = h.bitCount;
    switch (h.bitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return std::nullopt;
    }
    const bool bitfields = h.compression == SPI_BITFIELDS;
    if (h.compression != SPI_RGB && !(bitfields && (h.bitCount == 16 || h.bitCount == 32))) return std::nullopt;

    const auto* bytes = static_cast<const std::uint8_t*>(info);
    std::size_t offset = h.size;
    if (bitfields) {
        // The masks follow a 40-byte header and sit inside a longer one.
        std::size_t at = h.size == sizeof h ? offset : sizeof h;
        if (at + 12 > infoSize) return std::nullopt;
        for (int i = 0; i < 3; ++i) {
            d.masks[i] = Read32(bytes + at + 4 * i);
            if (!ContiguousMask(d.masks[i])) return std::nullopt;
        }
        // Masks behind a 40-byte header push the colour table from byte 40 to byte 52; those
        // inside a longer header are already counted in h.size.
        if (h.size == sizeof h) offset += 12;
    } else if (h.bitCount == 16) {
        d.masks[0] = 0x7C00;
        d.masks[1] = 0x03E0;
        d.masks[2] = 0x001F;
    } else if (h.bitCount == 32) {
        d.masks[0] = 0x00FF0000;
        d.masks[1] = 0x0000FF00;
        d.masks[2] = 0x000000FF;
    }

    if (h.bitCount <= 8) {
        const std::size_t full = std::size_t{1} << h.bitCount;
        if (h.clrUsed > full) return std::nullopt;
        // A count of zero stands for the full table, 16 entries at 4 bits. A shorter table is
        // accepted, because SetDIBits paints indexes beyond it black.
        d.colourCount = h.clrUsed ? h.clrUsed : full;
    } else {
        // A colour table beside true-colour pixels is only a hint; skip it.
        if (h.clrUsed > 256) return std::nullopt;
        d.colourCount = 0;
        offset += std::size_t{h.clrUsed} * 4;
    }
    if (offset + d.colourCount * 4 > infoSize) return std::nullopt;
    d.colours = bytes + offset;

    // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 is
    // 4 words, so 16 bytes.
    d.stride = ((static_cast<std::size_t>(d.width) * h.bitCount + 31) / 32) * 4;
    if (d.stride * static_cast<std::size_t>(d.height) > bitsSize) return std::nullopt;
    return d;
}

// d.colours points into the header block, so that block must still be alive here, not just bits.
void SetDIBits(const DibLayout& d, const void* bits, TBitmap& bitmap) {
    const auto* base = static_cast<const std::uint8_t*>(bits);
    auto colour = [&](std::size_t index) -> std::uint32_t {
        if (index >= d.colourCount) return Rgb(0, 0, 0);
        const std::uint8_t* c = d.colours + index * 4;
        return Rgb(c[2], c[1], c[0]);
    };
    for (int y = 0; y < d.height; ++y) {
        // Bottom-up pictures store the last row first: with 3 rows, y = 0 reads stored row 2.
        const std::uint8_t* src = base + static_cast<std::size_t>(d.topDown ? y : d.height - 1 - y) * d.stride;
        std::uint32_t* out = bitmap.Row(y);
        switch (d.bitCount) {
            case 1:
            case 4:
            case 8: {
                const int perByte = 8 / d.bitCount;
                const unsigned mask = (1u << d.bitCount) - 1;
                for (int x = 0; x < d.width; ++x) {
                    // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4
                    // and x = 1 by 0.
                    int shift = 8 - d.bitCount * (x % perByte + 1);
                    out[x] = colour((src[x / perByte] >> shift) & mask);
                }
                break;
            }
            case 16:
                for (int x = 0; x < d.width; ++x) {
                    std::uint32_t p = src[2 * x] | (src[2 * x + 1] << 8);
                    out[x] = Rgb(Channel(p, d.masks[0]), Channel(p, d.masks[1]), Channel(p, d.masks[2]));
                }
                break;
            case 24: {
                // B, G, R in memory is the low three bytes of a little-endian
                // word: read four and mask, except for the last pixel, whose
                // fourth byte may lie past the block.
                const int last = d.width - 1;
                for (int x = 0; x < last; ++x) out[x] = 0xFF000000u | (Read32(src + 3 * x) & 0x00FFFFFFu);
                out[last] = Rgb(src[3 * last + 2], src[3 * last + 1], src[3 * last]);
                break;
            }
            case 32:
                // These masks already match the order of the output word, so only the top byte has
                // to be replaced.
                if (d.masks[0] == 0x00FF0000 && d.masks[1] == 0x0000FF00 && d.masks[2] == 0x000000FF) {
                    for (int x = 0; x < d.width; ++x) out[x] = 0xFF000000u | Read32(src + 4 * x);
                    break;
                }
                for (int x = 0; x < d.width; ++x) {
                    std::uint32_t p = Read32(src + 4 * x);
                    out[x] = Rgb(Channel(p, d.masks[0]), Channel(p, d.masks[1]), Channel(p, d.masks[2]));
                }
                break;
        }
    }
}

}  // namespace folivo
