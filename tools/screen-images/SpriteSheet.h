#pragma once
// The sprite sheet "A": every region painted at its rectangle, each inside a
// thin red box just outside it, on a white ground.

#include <QImage>

#include "Fonts.h"

namespace screen_images {

QImage PaintSpriteSheet(const FontChoice& fonts);

}  // namespace screen_images
