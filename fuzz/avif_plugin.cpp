// AVIF files, still and sequences, with their transforms, through our header reader, the host and our plug-in.

#include "core/image/HeifHeader.h"
#include "core/image/PictureSize.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/PlugInHost.h"

namespace folivo::fuzz {

void AvifPlugIn(std::string_view data) {
    const Result<TPictureSize> size = HeifHeaderSize(data);
    if (size && static_cast<std::uint64_t>(size->Width) * static_cast<std::uint64_t>(size->Height) > kMaxFuzzPixels)
        return;
    DecodeThroughHost(HostOf("P:\\folivo_avif.spi"), data);
}

}  // namespace folivo::fuzz

FOLIVO_FUZZ_ENTRY(folivo::fuzz::AvifPlugIn)
