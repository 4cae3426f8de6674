#pragma once

#include <cstdint>
#include <string_view>

#include "core/image/Bitmap.h"
#include "core/text/Result.h"

namespace folivo {

// Decodes a Windows or OS/2 bitmap file: 1, 4, 8, 16, 24 and 32 bits per
// pixel, palettes, bit fields, run-length encoded 4- and 8-bit pictures,
// rows bottom-up or top-down. A damaged file fails, saying why; the bitmap
// is only changed on success.
Status DecodeBmp(std::string_view file, TBitmap& bitmap);

// Whether run-length encoded data of this many bytes can paint a picture of
// width × height; a larger picture is refused before it is allocated.
bool RleDataCanFill(std::int64_t width, std::int64_t height, std::uint64_t dataBytes);

}  // namespace folivo
