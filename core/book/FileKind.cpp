/*
 * Classifies a path by its extension. FileKindOf compares the whole result of FileExtOf, dot
 * included, so the order of its tests does not matter, and no match, an empty extension included,
 * gives fkOther.
 */
#include "core/book/FileKind.h"

#include "core/text/Cp932.h"

namespace folivo {

std::string FileExtOf(std::string_view path) {
    // Whichever of the three comes last decides: in "C:\a.b\c" it is "\", so the folder's dot is
    // not taken for an extension.
    std::size_t at = cp932::LastDelimiter(path, ".\\:");
    if (at == std::string_view::npos || path[at] != '.') return {};
    return std::string(path.substr(at));
}

TFileKind FileKindOf(std::string_view path) {
    const std::string ext = FileExtOf(path);
    using cp932::EqualsIgnoreAsciiCase;
    if (EqualsIgnoreAsciiCase(ext, ".folvL")) return TFileKind::fkBookLeft;
    if (EqualsIgnoreAsciiCase(ext, ".folvR")) return TFileKind::fkBookRight;
    if (EqualsIgnoreAsciiCase(ext, ".folv")) return TFileKind::fkBook;
    if (EqualsIgnoreAsciiCase(ext, ".gpa")) return TFileKind::fkGroup;
    return TFileKind::fkOther;
}

}  // namespace folivo
