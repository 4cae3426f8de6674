#pragma once

// Open dialogs are given their filter the way the Windows program wrote it:
// "description|*.a; *.b|description|*.c". Qt wants "description (*.a *.b);;
// description (*.c)", and matches case-sensitively on this file system,
// while books copied from Windows are often named STORY.FOLVL.

#include <string>
#include <string_view>

namespace folivo {

// "*.folvL" -> "*.[fF][oO][lL][vV][lL]"; "*.*" (every file on Windows)
// -> "*". A pattern that already has brackets is left as written.
std::string CaseInsensitiveGlob(std::string_view pattern);

// The Qt name filter list, UTF-8; empty when no pair names a pattern, which
// lets the dialog show every file.
std::string QtNameFilters(std::string_view windowsFilter);

}  // namespace folivo
