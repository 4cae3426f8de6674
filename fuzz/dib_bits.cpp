// The host's checks of what a plug-in hands back: a picture header with its
// colour table or bit fields, and a block of pixel rows. Whatever the two
// blocks hold, a header the checks pass copies without reading outside
// either block.
//
// Input: one byte giving the header block's size, the header block, then
// the pixel block. Each block is copied into memory of exactly its size so
// that a read past its end is caught.

#include <vector>

#include "core/plugin/DibBits.h"
#include "fuzz/FuzzTarget.h"

namespace folivo::fuzz {

void DibBits(std::string_view data) {
    if (data.empty()) return;
    const std::size_t infoSize = std::min<std::size_t>(static_cast<unsigned char>(data[0]) * 4, data.size() - 1);
    const std::vector<std::uint8_t> info(data.begin() + 1, data.begin() + 1 + static_cast<std::ptrdiff_t>(infoSize));
    const std::vector<std::uint8_t> bits(data.begin() + 1 + static_cast<std::ptrdiff_t>(infoSize), data.end());

    std::optional<DibLayout> layout = CheckDib(info.data(), info.size(), bits.size());
    if (!layout) return;
    FUZZ_CHECK(layout->width > 0 && layout->height > 0);
    FUZZ_CHECK(layout->stride * static_cast<std::size_t>(layout->height) <= bits.size());
    if (layout->colourCount) {
        const auto* end = layout->colours + layout->colourCount * 4;
        FUZZ_CHECK(layout->colours >= info.data() && end <= info.data() + info.size());
    }
    // A picture that fits the pixel block is small enough to copy here.
    TBitmap bitmap(layout->width, layout->height);
    SetDIBits(*layout, bits.data(), bitmap);
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) FUZZ_CHECK(bitmap.Pixel(x, y) >> 24 == 0xFF);
}

}  // namespace folivo::fuzz

FOLIVO_FUZZ_ENTRY(folivo::fuzz::DibBits)
