#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/book/FileKind.h"
#include "core/geometry/Rect.h"
#include "core/text/Result.h"

namespace folivo {

// One entry line of a book file: the part of the image to show, and the
// image's full path (code page 932 bytes).
struct TPageEntry {
    TRect Rect;
    std::string Path;
    friend bool operator==(const TPageEntry&, const TPageEntry&) = default;
};

// Parses a trimmed entry line "Left,Top,Right,Bottom,Path". The path is
// every byte after the fourth comma, commas included. Fails, saying why,
// on fewer than four commas or a field that is not a signed 32-bit integer.
Result<TPageEntry> ParseEntryLine(std::string_view line);

// The four integers, each followed by ",", then the path.
std::string FormatEntryLine(const TPageEntry& entry);

// The text after the fourth comma of a row, or the whole row when it has
// fewer (a group line).
std::string EntryPath(std::string_view row);

// The one or two pages an entry shows: a spread (Left > 0, in any book but
// a generic ".folv" one) is cut at x = Left into its left page
// (0, 0, Left, Bottom) and its right page (Left, Top, Right, Bottom) of the
// entry's Rect.
struct TEntryPages {
    std::size_t Count = 0;
    std::array<TRect, 2> Rects{};  // left page first for a spread

    const TRect* begin() const { return Rects.data(); }
    const TRect* end() const { return Rects.data() + Count; }
    bool IsSpread() const { return Count == 2; }
};
TEntryPages SplitEntry(const TPageEntry& entry, TFileKind bookKind);

}  // namespace folivo
