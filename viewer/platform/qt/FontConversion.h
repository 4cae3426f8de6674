#pragma once

// The viewer keeps fonts as the Windows program did (a face name, a height
// in pixels, weight 100 or 1000); Qt's font dialog speaks QFont.

#include <QFont>

#include "viewer/platform/Platform.h"

namespace folivo {

// Bold or normal by the viewer's one weight rule (IsBoldWeight).
QFont ToQFont(const FontChoice& choice);

// The font dialog hands back point sizes; dotsPerInch turns them into the
// pixel height the text drawing wants.
FontChoice FromQFont(const QFont& font, double dotsPerInch);

int PixelsFromPoints(double points, double dotsPerInch);

}  // namespace folivo
