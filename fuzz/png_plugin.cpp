// PNG files through the host and our PNG plug-in.

#include "fuzz/FuzzTarget.h"
#include "fuzz/PlugInHost.h"

namespace folivo::fuzz {

namespace {

std::uint32_t BigEndian32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t{b[0]} << 24 | b[1] << 16 | b[2] << 8 | b[3];
}

}  // namespace

void PngPlugIn(std::string_view data) {
    // The header chunk comes first: its sides follow the signature and the
    // chunk's length and type.
    if (data.size() >= 24 &&
        std::uint64_t{BigEndian32(data.data() + 16)} * BigEndian32(data.data() + 20) > kMaxFuzzPixels)
        return;
    DecodeThroughHost(HostOf("P:\\folivo_png.spi"), data);
}

}  // namespace folivo::fuzz

FOLIVO_FUZZ_ENTRY(folivo::fuzz::PngPlugIn)
