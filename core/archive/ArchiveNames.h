#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/text/Result.h"

namespace folivo {

// The extensions of the archives whose members pages can name.
inline constexpr std::array<std::string_view, 5> kArchiveExtensions = {".cbz", ".zip", ".cbr", ".rar", ".7z"};

// True when a file name (code page 932) has the extension of an archive
// whose members pages can name: ".cbz", ".zip", ".cbr", ".rar", ".7z", in
// any case.
bool IsArchiveName(std::string_view cp932Name);

// A member's name as an archive stores it (UTF-8, "/" or "\" between
// folders) as the path a book row uses after the archive's own path:
// code page 932, "\" between folders, no "." components. Refused, saying
// why: a name that could climb out of the archive or start from a root
// ("..", "/x", "C:x"), one holding a control character (a line end would
// write a line of its own into a book), text that is not UTF-8, and one
// code page 932 cannot hold. Such members are never named by a book.
Result<std::string> MemberPathFromUtf8(std::string_view utf8Name);

// A member's name as a message may show it: control characters and bytes
// that are not UTF-8 become "?".
std::string ShownMemberName(std::string_view utf8Name);

// Files other programs leave among pictures, passed over without a word:
// dot files ("._p1.jpg" of macOS), anything under "__MACOSX", and
// Windows' "Thumbs.db". The name is UTF-8, "/" or "\" between folders.
bool IsClutterName(std::string_view utf8Name);

// True when the text holds a byte below 0x20 or DEL: no row of a book or
// group may hold one, as a line end inside it would start a line of its own.
bool HasControlCharacter(std::string_view text);

}  // namespace folivo
