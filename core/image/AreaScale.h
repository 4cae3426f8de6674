#pragma once

#include "core/image/Bitmap.h"

namespace folivo {

// Shrinks a picture to width × height by area averaging: every output
// pixel is the mean of the source area it covers, fractions of pixels
// weighted by how much of them it covers. Far kinder to screentones and
// small text than picking one source pixel. Sizes at least the source's
// keep the picture as it is.
TBitmap AreaDownscale(const TBitmap& source, int width, int height);

}  // namespace folivo
