#pragma once
// RIGHT2, the bookshelf's right page as the opening and closing animation
// shows it. It must match the page that the open bookshelf assembles from
// sheet pieces, so its arrows are those pieces, stretched as the bookshelf
// stretches them, and its frame has their shades.

#include <QImage>

namespace screen_images {

QImage PaintRightPage(const QImage& sheet);

}  // namespace screen_images
