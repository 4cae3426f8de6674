#pragma once

// Our decoder plug-ins, each loaded alone into a host of its own, as the
// programs load them from their "Plug-in" folder.

#include <string_view>

#include "core/plugin/SusiePlugIn.h"

namespace folivo::fuzz {

// The host holding only the plug-in module of this file name (e.g.
// "folivo_png.spi"), loaded on first use from the folder the build put the
// plug-ins in.
TSusiePlugIn& HostOf(std::string_view moduleName);

// Decodes the input through the host and checks what the host hands back:
// a picture of at least 1 x 1 with opaque pixels, or, when no plug-in could
// decode it, the caller's bitmap untouched.
void DecodeThroughHost(TSusiePlugIn& host, std::string_view data);

}  // namespace folivo::fuzz
