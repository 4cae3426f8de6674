// JPEG XL files, bare codestreams and containers, through our header reader, the host and our plug-in.

#include "core/image/JxlHeader.h"
#include "core/image/PictureSize.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/PlugInHost.h"

namespace folivo::fuzz {

void JxlPlugIn(std::string_view data) {
    const Result<TPictureSize> size = JxlHeaderSize(data);
    if (size && static_cast<std::uint64_t>(size->Width) * static_cast<std::uint64_t>(size->Height) > kMaxFuzzPixels)
        return;
    DecodeThroughHost(HostOf("P:\\folivo_jxl.spi"), data);
}

}  // namespace folivo::fuzz

FOLIVO_FUZZ_ENTRY(folivo::fuzz::JxlPlugIn)
