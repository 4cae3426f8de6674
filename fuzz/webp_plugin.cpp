// WebP files, still and animated, through the host and our WebP plug-in.

#include <webp/decode.h>

#include "fuzz/FuzzTarget.h"
#include "fuzz/PlugInHost.h"

namespace folivo::fuzz {

void WebpPlugIn(std::string_view data) {
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), &features) == VP8_STATUS_OK &&
        static_cast<std::uint64_t>(features.width) * static_cast<std::uint64_t>(features.height) > kMaxFuzzPixels)
        return;
    DecodeThroughHost(HostOf("P:\\folivo_webp.spi"), data);
}

}  // namespace folivo::fuzz

FOLIVO_FUZZ_ENTRY(folivo::fuzz::WebpPlugIn)
