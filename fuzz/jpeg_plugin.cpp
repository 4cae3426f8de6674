// JPEG files through the host and our JPEG plug-in, which the programs use
// for every JPEG not named ".jpg" and for a ".jpg" our own decoder refuses.

#include "core/image/JpegDecoder.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/PlugInHost.h"

namespace folivo::fuzz {

void JpegPlugIn(std::string_view data) {
    Result<std::pair<int, int>> size = JpegSize(data);
    if (size && static_cast<std::uint64_t>(size->first) * static_cast<std::uint64_t>(size->second) > kMaxFuzzPixels)
        return;
    DecodeThroughHost(HostOf("P:\\folivo_jpeg.spi"), data);
}

}  // namespace folivo::fuzz

FOLIVO_FUZZ_ENTRY(folivo::fuzz::JpegPlugIn)
