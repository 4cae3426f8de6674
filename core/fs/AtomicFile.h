#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/text/Result.h"

namespace folivo {

// Replaces a file's whole contents without ever leaving it half-written:
// the bytes go to a temporary file in the same folder, reach the disk, and
// only then is the temporary renamed over the target. On any failure the
// old file is left exactly as it was and the error says why. What a save
// killed on the way left in the folder goes with the next save there.
Status ReplaceFileContents(const std::filesystem::path& target, std::string_view bytes);

// The whole contents of a host file.
Result<std::string> ReadFileContents(const std::filesystem::path& file);

}  // namespace folivo
