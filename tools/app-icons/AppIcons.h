#pragma once

// The two programs' icons: Folivo's open book with a leaf turning, on the
// dark screen it reads on; Zelkit's page pictures beside the book they are
// bound into.

#include <vector>

#include "IconShapes.h"

namespace app_icons {

Icon FolivoIcon();
Icon ZelkitIcon();
std::vector<Icon> AllIcons();

// The sizes a desktop's icon theme is usually asked for, in pixels.
inline constexpr int kPixelSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace app_icons
