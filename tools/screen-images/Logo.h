#pragma once
// The "Folivo" word mark, shared by the title page and the menu panel's
// name plate.

#include <QPainterPath>
#include <QString>

namespace screen_images {

// The word's outline, unscaled, baseline at y = 0.
QPainterPath LogoWord(const QString& family);

}  // namespace screen_images
