#pragma once

// Writing the list the maker built to a book or group file. The file is
// replaced whole or not at all, and a file marked read-only is left alone,
// as Windows leaves it.

#include <string>
#include <string_view>
#include <vector>

#include "core/text/Result.h"

namespace zelkit {

folivo::Status WriteListFile(std::string_view windowsPath, const std::vector<std::string>& rows);

// The name a saved list gets: the book kind's extension ("folvL", "folvR",
// "gpa" for book kinds 1, 2, 3; nothing for 0) unless the name already ends
// in one of those three, in any case. A ".folv" name gets it too.
std::string CompletedSaveName(const std::string& name, int bookKind);

}  // namespace zelkit
