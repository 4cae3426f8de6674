#pragma once

// Our decoder plug-ins, each loaded alone into a host of its own, as the
// programs load them from their "Plug-in" folder.

#include <optional>
#include <string_view>

#include "core/plugin/SusiePlugIn.h"

namespace folivo::fuzz {

// The host holding only the plug-in module of this Windows path, loaded on
// first use: our plug-ins are on drive P: (e.g. "P:\\folivo_png.spi"), the
// echo plug-in of the fuzz targets on drive Q: ("Q:\\folivo_fuzz_echo.spi").
TSusiePlugIn& HostOf(std::string_view modulePath);

// Decodes the input through the host and checks what the host hands back:
// a picture of at least 1 x 1 with opaque pixels, or, when no plug-in could
// decode it, the caller's bitmap untouched. Gives the picture, if any.
std::optional<TBitmap> DecodeThroughHost(TSusiePlugIn& host, std::string_view data);

}  // namespace folivo::fuzz
