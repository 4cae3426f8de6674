// The host's checks of what a plug-in hands back: a picture header with its
// colour table or bit fields, and a block of pixel rows. Whatever the two
// blocks hold, a header the checks pass copies without reading outside
// either block. The blocks are checked as they are, and handed to the host
// by a plug-in that returns them as its result.
//
// Input: one byte giving the header block's size in units of 4 bytes, the
// header block, then the pixel block. Each block lies in memory of exactly
// its size, so that a read past its end is caught.

#include <bit>
#include <vector>

#include "core/plugin/DibBits.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/PlugInHost.h"

namespace folivo::fuzz {

void DibBits(std::string_view data) {
    if (data.empty()) return;
    const std::size_t infoSize = std::min<std::size_t>(static_cast<unsigned char>(data[0]) * 4, data.size() - 1);
    const std::vector<std::uint8_t> info(data.begin() + 1, data.begin() + 1 + static_cast<std::ptrdiff_t>(infoSize));
    const std::vector<std::uint8_t> bits(data.begin() + 1 + static_cast<std::ptrdiff_t>(infoSize), data.end());

    // What the echo plug-in hands the host as the same two blocks.
    std::string echoed = "ECHO";
    echoed += {static_cast<char>(infoSize & 0xFF), static_cast<char>(infoSize >> 8)};
    echoed += data.substr(1);
    const std::optional<TBitmap> decoded = DecodeThroughHost(HostOf("Q:\\folivo_fuzz_echo.spi"), echoed);

    std::optional<DibLayout> layout = CheckDib(info.data(), info.size(), bits.size());
    FUZZ_CHECK(decoded.has_value() == layout.has_value());
    if (!layout) return;
    FUZZ_CHECK(layout->width > 0 && layout->height > 0);
    FUZZ_CHECK(decoded->Width() == layout->width && decoded->Height() == layout->height);
    FUZZ_CHECK(layout->stride * static_cast<std::size_t>(layout->height) <= bits.size());
    if (layout->colourCount) {
        const auto* end = layout->colours + layout->colourCount * 4;
        FUZZ_CHECK(layout->colours >= info.data() && end <= info.data() + info.size());
    }
    // Bit fields of any width scale to 0-255, the full field to 255.
    if (layout->bitCount == 16 || layout->bitCount == 32) {
        const std::uint8_t* first = bits.data() + (layout->topDown ? 0 : layout->height - 1) * layout->stride;
        std::uint32_t pixel = first[0] | first[1] << 8;
        if (layout->bitCount == 32) pixel |= std::uint32_t{first[2]} << 16 | std::uint32_t{first[3]} << 24;
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t mask = layout->masks[c];
            const int shift = std::countr_zero(mask);
            const std::uint64_t most = mask >> shift, value = (pixel & mask) >> shift;
            const std::uint64_t expected = (value * 255 + most / 2) / most;
            FUZZ_CHECK((decoded->Pixel(0, 0) >> (16 - 8 * c) & 0xFF) == expected);
        }
    }
    TBitmap bitmap(layout->width, layout->height);
    SetDIBits(*layout, bits.data(), bitmap);
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) FUZZ_CHECK(bitmap.Pixel(x, y) == decoded->Pixel(x, y));
}

}  // namespace folivo::fuzz

FOLIVO_FUZZ_ENTRY(folivo::fuzz::DibBits)
