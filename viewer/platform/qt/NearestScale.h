#pragma once

// Puts a part of the back buffer into the picture the window shows. It runs
// on every present, so it samples the nearest pixel and copies rows
// unchanged when no scaling is needed.

#include <QImage>

#include "viewer/graphics/Rect.h"
#include "viewer/graphics/Surface.h"

namespace folivo {

// Fills the whole of target (Format_RGB32, whose pixels are the surface's
// 0xFFRRGGBB) from the logical rectangle source of surface; parts of source
// outside the surface come out black.
void ScaleNearest(const Surface& surface, const TRect& source, QImage& target);

}  // namespace folivo
