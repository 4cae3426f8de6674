// GIF files through the host and our GIF plug-in.

#include <algorithm>

#include "fuzz/FuzzTarget.h"
#include "fuzz/PlugInHost.h"

namespace folivo::fuzz {

namespace {

std::uint32_t U16(std::string_view data, std::size_t at) {
    return static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1]) << 8;
}

// The canvas the plug-in paints: the logical screen, widened to the first
// frame wherever the frame reaches past it. Walks the blocks before the
// first frame; gives 0 where the file ends first.
std::uint64_t CanvasPixels(std::string_view data) {
    if (data.size() < 13) return 0;
    std::uint64_t width = U16(data, 6), height = U16(data, 8);
    const auto flags = static_cast<unsigned char>(data[10]);
    std::size_t at = 13 + (flags & 0x80 ? 3u << ((flags & 7) + 1) : 0);
    while (at < data.size()) {
        if (data[at] == 0x2C) {
            if (at + 9 > data.size()) break;
            width = std::max<std::uint64_t>(width, U16(data, at + 1) + U16(data, at + 5));
            height = std::max<std::uint64_t>(height, U16(data, at + 3) + U16(data, at + 7));
            break;
        }
        if (data[at] != 0x21 || at + 2 > data.size()) break;
        at += 2;  // introducer and label, then sub-blocks up to an empty one
        while (at < data.size() && data[at] != 0) at += 1 + static_cast<unsigned char>(data[at]);
        ++at;
    }
    return width * height;
}

}  // namespace

void GifPlugIn(std::string_view data) {
    if (CanvasPixels(data) > kMaxFuzzPixels) return;
    DecodeThroughHost(HostOf("P:\\folivo_gif.spi"), data);
}

}  // namespace folivo::fuzz

FOLIVO_FUZZ_ENTRY(folivo::fuzz::GifPlugIn)
