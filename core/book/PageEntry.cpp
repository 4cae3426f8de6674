/*
 * Turns entry lines into a rectangle and path and back, and works out which pages an entry shows.
 * Parsing and EntryPath both stop at the fourth comma, but only parsing checks the numbers.
 */
#include "core/book/PageEntry.h"

#include <optional>

#include "core/text/Cp932.h"
#include "core/text/Integer.h"

namespace folivo {

namespace {

const char* const kFieldNames[] = {"Left", "Top", "Right", "Bottom"};

}  // namespace

Result<TPageEntry> ParseEntryLine(std::string_view line) {
    std::int32_t fields[4] = {};
    std::size_t fieldStart = 0;
    int commas = 0;
    // Stopping after four commas leaves later ones to the path: "0,0,800,600,C:\a,b.jpg" yields
    // the path "C:\a,b.jpg".
    for (std::size_t i = 0; i < line.size() && commas < 4; ++i) {
        // A comma is never the second byte of a double-byte character, so
        // the fields can be cut bytewise.
        if (line[i] != ',') continue;
        std::string_view text = line.substr(fieldStart, i - fieldStart);
        std::optional<std::int32_t> value = ParseInt32(text);
        if (!value) {
            std::string what = text.empty() ? "が空です" : "が 32 ビットの整数ではありません";
            return Error{std::string(kFieldNames[commas]) + " の値「" + cp932::ToUtf8ForDisplay(text) + "」" + what};
        }
        fields[commas++] = *value;
        fieldStart = i + 1;
    }
    // Text after the last comma is not parsed on a short line, so "1,x" is reported as having one
    // comma, not as a bad number.
    if (commas < 4) return Error{"カンマが " + std::to_string(commas) + " 個しかありません (4 個必要です)"};
    return TPageEntry{{fields[0], fields[1], fields[2], fields[3]}, std::string(line.substr(fieldStart))};
}

std::string FormatEntryLine(const TPageEntry& entry) {
    std::string line;
    const TRect& r = entry.Rect;
    for (std::int32_t value : {r.Left, r.Top, r.Right, r.Bottom}) {
        line += std::to_string(value);
        line += ',';
    }
    line += entry.Path;
    return line;
}

std::string EntryPath(std::string_view row) {
    std::size_t at = 0;
    for (int commas = 0; commas < 4; ++commas) {
        // The search resumes just past the previous comma, so empty fields count too.
        at = row.find(',', at);
        if (at == std::string_view::npos) return std::string(row);
        ++at;
    }
    return std::string(row.substr(at));
}

TEntryPages SplitEntry(const TPageEntry& entry, TFileKind bookKind) {
    const TRect& r = entry.Rect;
    TEntryPages pages;
    // A Left of zero or less means one page. Rect (400, 0, 800, 600) in a ".folvR" book gives (0,
    // 0, 400, 600) and then (400, 0, 800, 600).
    if (r.Left > 0 && bookKind != TFileKind::fkBook) {
        pages.Count = 2;
        pages.Rects[0] = {0, 0, r.Left, r.Bottom};
        pages.Rects[1] = r;
    } else {
        pages.Count = 1;
        pages.Rects[0] = r;
    }
    return pages;
}

}  // namespace folivo
