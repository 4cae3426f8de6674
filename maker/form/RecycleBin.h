#pragma once

#include <string_view>

namespace zelkit {

// Moves the regular file named by a Windows path to the desktop's trash,
// where the file manager can restore it from. A folder, a drive root or a
// name that reaches nothing is left where it is: an entry only ever names a
// file, and Windows cannot recycle a drive root. False when nothing moved.
bool SendToRecycleBin(std::string_view windowsPath);

}  // namespace zelkit
