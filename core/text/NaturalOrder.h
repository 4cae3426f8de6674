#pragma once

#include <string_view>

namespace folivo {

// The order a reader expects of numbered pages and volumes: p2 before p10.
// Runs of digits compare by their value, other characters without regard
// to ASCII case; names equal that way fall back to their bytes.
bool NaturalLess(std::string_view a, std::string_view b);

}  // namespace folivo
