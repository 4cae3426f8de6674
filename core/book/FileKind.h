#pragma once

#include <string>
#include <string_view>

namespace folivo {

// What a file is, from its extension alone.
enum class TFileKind {
    fkOther,      // not a book or group file; the viewer reads it as right-reading
    fkBook,       // ".folv": laid out right-reading, no entry is ever split
    fkBookLeft,   // ".folvL": left-reading, the earlier page stands on the right
    fkBookRight,  // ".folvR": right-reading
    fkGroup,      // ".gpa": a list of book files
};

// The text from the last "." that follows the last "\" or ":" of the path,
// with its dot; empty when there is none. Separators are found by whole
// characters.
std::string FileExtOf(std::string_view path);

// The kind by extension, compared without regard to case.
TFileKind FileKindOf(std::string_view path);

}  // namespace folivo
