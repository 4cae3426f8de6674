#pragma once

// The two forms an icon is installed in: SVG text for the scalable size,
// and a picture painted at a given size for each PNG.

#include <string>

#include <QImage>

#include "IconShapes.h"

namespace app_icons {

// The icon as a standalone SVG document on a 256 x 256 view box.
std::string ToSvg(const Icon& icon);

// The icon painted on a transparent square of pixels x pixels.
QImage Paint(const Icon& icon, int pixels);

}  // namespace app_icons
