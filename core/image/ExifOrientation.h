#pragma once

#include <string_view>

#include "core/image/Bitmap.h"

namespace folivo {

// The EXIF orientation of a JPEG file's APP1 segment: 1 to 8 as EXIF
// numbers them, 1 when there is none or it is out of range.
int JpegOrientation(std::string_view file);

// The same for a JPEG, PNG (eXIf) or WebP (EXIF) file, told apart by their
// signatures; 1 for any other format.
int PictureOrientation(std::string_view file);

// Whether the upright picture's width is its stored height.
bool SwapsSides(int orientation);

// Turns a decoded picture upright; orientation 1 leaves it untouched.
void TurnUpright(TBitmap& bitmap, int orientation);

// Undoes TurnUpright: the upright picture laid back as the file stores it.
void TurnToStored(TBitmap& bitmap, int orientation);

}  // namespace folivo
