#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace folivo {

// A host path as a message shows it (host paths are UTF-8 here).
inline std::string DisplayPath(const std::filesystem::path& path) { return path.string(); }

// Host names are UTF-8, where every byte of a non-ASCII character is 0x80
// or above; so folding ASCII letters byte by byte folds them character by
// character and never touches a byte inside a kana or kanji. Only A-Z
// and a-z are folded, as Windows does for the names it compares without
// regard to case; full-width letters stay as they are.
inline char FoldHostAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// A host name with its ASCII letters folded: two names are the same to
// Windows when their folded names are equal.
inline std::string FoldedHostName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = FoldHostAscii(c);
    return folded;
}

}  // namespace folivo
