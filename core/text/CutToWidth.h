#pragma once

// Text cut to a width on the screen at a whole character of code page 932,
// so that a lead byte is never shown without the byte it takes with it.

#include <functional>
#include <string>
#include <string_view>

namespace folivo::cp932 {

// "…" in code page 932.
inline constexpr std::string_view kEllipsis = "\x81\x63";

// The text itself when widthOf finds it no wider than maxWidth; otherwise
// its longest run of whole characters from the start that still fits with
// "…" after it, and "…". Empty when not even "…" fits. widthOf measures
// code page 932 text as it will be drawn, and is taken to grow with the
// text.
std::string CutToWidth(std::string_view text, int maxWidth, const std::function<int(std::string_view)>& widthOf);

}  // namespace folivo::cp932
