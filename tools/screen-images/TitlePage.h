#pragma once
// TITLE2, the title page: black on white, the captions under the title
// screen's hotspots. Painted in greys; the caller maps it to 16 colours.

#include <QImage>

#include "Fonts.h"

namespace screen_images {

QImage PaintTitlePage(const FontChoice& fonts);

}  // namespace screen_images
