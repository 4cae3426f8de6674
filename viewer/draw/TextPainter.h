#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "viewer/graphics/FontFaces.h"
#include "viewer/graphics/Rect.h"
#include "viewer/graphics/Surface.h"
#include "viewer/platform/Platform.h"

namespace folivo {

// Draws text onto a surface with a transparent background, its top-left
// corner at (x, y). font: none for the screen's default font. The text is
// UTF-8.
void PaintText(Surface& surface, std::string_view utf8, int x, int y, std::uint32_t rgb,
               const std::optional<FontChoice>& font);

// Draws text centred in the box, broken into as many lines as it takes to
// fit the box's width; what does not fit the box is cut off.
void PaintTextInBox(Surface& surface, std::string_view utf8, const TRect& box, std::uint32_t rgb,
                    const std::optional<FontChoice>& font);

// How many pixels across PaintText covers with this text and font, from x:
// the width the glyphs advance by, or further where a glyph reaches past it
// (an italic's last letter).
int TextWidth(std::string_view utf8, const std::optional<FontChoice>& font);

}  // namespace folivo
