#pragma once

// Code page 932 (Shift_JIS as Windows writes it): book files, group files,
// settings and every path inside them are byte strings in this code page.
// A lead byte takes the next byte with it, and that second byte may be
// 0x5C, the byte of "\", so every search for a separator walks whole
// characters.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/text/Result.h"

namespace folivo::cp932 {

inline bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Bytes taken by the character starting at i (a lead byte at the very end
// stands alone).
inline std::size_t CharLength(std::string_view s, std::size_t i) {
    return IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// Position of the last single-byte character of s that is one of delims,
// or npos; the second byte of a double-byte character never counts.
std::size_t LastDelimiter(std::string_view s, std::string_view delims);

// True when the last whole character of s is the single byte c.
bool EndsWithChar(std::string_view s, char c);

// A-Z to a-z (or a-z to A-Z) outside double-byte characters; nothing else
// changes.
std::string AsciiLower(std::string_view s);
std::string AsciiUpper(std::string_view s);
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);

// Conversion at the edges: the host file system and the screen speak UTF-8.
// A byte sequence that is not valid in the source, or a character the
// target cannot hold, is an error: never a silent "?".
Result<std::string> ToUtf8(std::string_view cp932);
Result<std::string> FromUtf8(std::string_view utf8);

// For messages only: converts what it can and shows the rest as U+FFFD.
std::string ToUtf8ForDisplay(std::string_view cp932);

// Converts a UTF-8 text we wrote ourselves (a caption, a message) that is
// known to fit the code page.
std::string Literal(std::string_view utf8);

}  // namespace folivo::cp932
