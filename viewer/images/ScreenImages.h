#pragma once
// The three screen images the viewer draws its whole interface from, carried
// inside the program as the BMP files' bytes; the viewer's own BMP reader
// decodes them.

#include <span>
#include <string_view>

namespace folivo {

// The bytes of "A", "TITLE2" or "RIGHT2"; empty for any other name.
std::span<const unsigned char> ScreenImageBmp(std::string_view name);

}  // namespace folivo
