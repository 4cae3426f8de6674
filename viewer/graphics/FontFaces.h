#pragma once

#include <string>
#include <vector>

namespace folivo {

// Face names books and settings written on Windows use, with faces of this
// system that stand in for them, best first. "System" (or no name) is the
// screen's default font.
std::vector<std::string> FontFamiliesFor(const std::string& faceName);

}  // namespace folivo
