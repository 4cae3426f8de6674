#pragma once
// Paints the sprite sheet "A" from the viewer's table of its regions
// (viewer/images/SpriteSheet.h): every region at its rectangle, each inside
// a thin red box just outside it, on a white ground.

#include <QImage>

#include "Fonts.h"

namespace screen_images {

QImage PaintSpriteSheet(const FontChoice& fonts);

}  // namespace screen_images
