#pragma once
// Turning painted pictures into palette pictures, deterministically and
// without dithering: the pictures are painted in few enough colours that
// mapping each pixel to its nearest palette entry loses nothing visible.

#include <QImage>
#include <vector>

#include "BmpWriter.h"

namespace screen_images {

// `levels` greys from black to white in equal steps.
std::vector<QRgb> GreyRamp(int levels);

// Every colour the picture uses, in ascending order of its RGB value; throws
// if there are more than maxColours.
std::vector<QRgb> ColoursUsed(const QImage& image, int maxColours);

// Each pixel becomes the index of its nearest palette colour (the lowest
// index on a tie).
IndexedImage MapToPalette(const QImage& image, const std::vector<QRgb>& palette);

}  // namespace screen_images
