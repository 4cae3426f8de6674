#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "viewer/graphics/FontFaces.h"
#include "viewer/graphics/Surface.h"
#include "viewer/platform/Platform.h"

namespace folivo {

// Draws text onto a surface with a transparent background, its top-left
// corner at (x, y). font: none for the screen's default font. The text is
// UTF-8.
void PaintText(Surface& surface, std::string_view utf8, int x, int y, std::uint32_t rgb,
               const std::optional<FontChoice>& font);

}  // namespace folivo
