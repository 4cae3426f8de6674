#pragma once

#include "viewer/graphics/Surface.h"

namespace folivo {

// A frame that shows scaling and letterboxing at a glance: a white border
// on the buffer's edge, a grid every 40 pixels, red, green and blue corner
// squares, a yellow bar moving across, and a cross at the pointer.
void DrawTestPattern(Surface& surface, int frameNumber, int pointerX, int pointerY);

}  // namespace folivo
