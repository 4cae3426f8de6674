#pragma once

#include <string>
#include <string_view>

#include "core/text/Result.h"

namespace folivo {

// True when a file name (code page 932) has the extension of an archive
// whose members pages can name: ".cbz", ".zip", ".cbr", ".rar", ".7z", in
// any case.
bool IsArchiveName(std::string_view cp932Name);

// A member's name as an archive stores it (UTF-8, "/" or "\" between
// folders) as the path a book row uses after the archive's own path:
// code page 932, "\" between folders, no "." components. A name that could
// climb out of the archive or start from a root ("..", "/x", "C:x") is
// refused, as is one code page 932 cannot hold; such members are never
// named by a book.
Result<std::string> MemberPathFromUtf8(std::string_view utf8Name);

}  // namespace folivo
