#pragma once

#include <filesystem>
#include <string>

namespace folivo {

// The folder of the running program file on this file system.
std::filesystem::path ProgramHostFolder();

// The same folder as a Windows path through the current drive map, without
// a trailing "\" unless it is a drive root; empty when no drive holds it.
std::string ProgramFolder();

}  // namespace folivo
