#pragma once

#include <filesystem>
#include <string>

namespace folivo {

// A host path as a message shows it (host paths are UTF-8 here).
inline std::string DisplayPath(const std::filesystem::path& path) { return path.string(); }

}  // namespace folivo
