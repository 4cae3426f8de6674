#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/text/Result.h"

namespace folivo {

// Creates or replaces the file at a Windows path with each row followed by
// CR LF, the last one too. The old file is replaced only once every byte of
// the new one is on disk; on failure it stays as it was. A row holding CR or
// LF is refused before anything is written: it would be read back as two.
Status WriteRows(std::string_view windowsPath, const std::vector<std::string>& rows);

}  // namespace folivo
