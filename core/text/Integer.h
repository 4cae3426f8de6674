#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace folivo {

// A signed 32-bit decimal integer as the files written on Windows hold it:
// spaces before an optional sign, then digits up to the end of the text.
// Anything else (an empty text, a space after the digits, a value out of
// range, hexadecimal) is not an integer.
std::optional<std::int32_t> ParseInt32(std::string_view text);

}  // namespace folivo
