#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace folivo {

// Piece capacities of the readers: book files and group files read by the
// maker take 256, group files read by the viewer 1000.
inline constexpr std::size_t kBookLineCapacity = 256;
inline constexpr std::size_t kGroupLineCapacity = 1000;

enum class LineEnds {
    Raw,   // bytes as they are
    Text,  // CR LF arrives as LF, as a file opened in text mode reads on Windows
};

// The next piece of a line: bytes up to and including the line feed, or
// capacity - 1 bytes, whichever comes first. A longer line arrives as
// several pieces. Nothing at the end of the stream gives nullopt.
std::optional<std::string> ReadLinePiece(std::istream& in, std::size_t capacity, LineEnds ends = LineEnds::Raw);

// Removes every byte from 0x00 to 0x20 at both ends (spaces, tabs, CR, LF).
// No second byte of a double-byte character lies in that range.
std::string_view TrimLine(std::string_view line);

// A-Z to a-z, character by character: the second byte of a double-byte
// character is never lower-cased on its own.
std::string LowerPath(std::string_view path);

// The title the bookshelf shows for a group line: the trimmed line's file
// name without its extension.
std::string GroupBookTitle(std::string_view groupLine);

}  // namespace folivo
