#pragma once

#include <string_view>

namespace zelkit {

// Moves the file named by a Windows path to the desktop's trash, where the
// file manager can restore it from. False when it could not be moved.
bool SendToRecycleBin(std::string_view windowsPath);

}  // namespace zelkit
