#pragma once

#include <string_view>

#include "core/image/Bitmap.h"

namespace folivo {

// Brings the colours of a picture decoded from a JPEG file to sRGB when
// the file embeds an RGB colour profile (APP2 "ICC_PROFILE" segments) that
// is not sRGB. Without one the picture is not touched: finding none costs
// a walk over the markers before the first scan.
void JpegColoursToSrgb(std::string_view file, TBitmap& bitmap);

}  // namespace folivo
