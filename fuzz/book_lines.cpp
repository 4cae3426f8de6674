// Book files as the viewer's loader and the maker's intake read them: line
// pieces, trimmed, parsed as entry lines.

#include <sstream>

#include "core/book/FileKind.h"
#include "core/book/LineText.h"
#include "core/book/PageEntry.h"
#include "fuzz/FuzzTarget.h"

namespace folivo::fuzz {

namespace {

// Every piece of one reading, checked against the bytes it came from.
std::string ReadAllPieces(std::string_view data, std::size_t capacity, LineEnds ends) {
    std::istringstream in{std::string(data)};
    std::string joined;
    while (std::optional<std::string> piece = ReadLinePiece(in, capacity, ends)) {
        FUZZ_CHECK(!piece->empty());
        FUZZ_CHECK(piece->size() <= capacity - 1);
        // A line feed only ever ends a piece.
        FUZZ_CHECK(piece->find('\n') == std::string::npos || piece->find('\n') == piece->size() - 1);
        joined += *piece;
    }
    return joined;
}

std::string CrLfAsLf(std::string_view data) {
    std::string out;
    for (std::size_t i = 0; i < data.size(); ++i)
        if (!(data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n')) out += data[i];
    return out;
}

void CheckEntryLine(std::string_view piece) {
    std::string_view line = TrimLine(piece);
    FUZZ_CHECK(line.empty() ||
               (static_cast<unsigned char>(line.front()) > 0x20 && static_cast<unsigned char>(line.back()) > 0x20));
    Result<TPageEntry> entry = ParseEntryLine(line);
    if (!entry) {
        FUZZ_CHECK(!entry.error().message.empty());
        return;
    }
    // The path is all the line holds after its fourth comma, so the line
    // ends with it and the maker's picture of the row shows the same file.
    FUZZ_CHECK(line.ends_with(entry->Path));
    FUZZ_CHECK(EntryPath(line) == entry->Path);
    // What the maker writes for an entry reads back as the same entry.
    Result<TPageEntry> again = ParseEntryLine(FormatEntryLine(*entry));
    FUZZ_CHECK(again && *again == *entry);

    for (TFileKind kind : {TFileKind::fkBook, TFileKind::fkBookLeft, TFileKind::fkBookRight, TFileKind::fkOther}) {
        TEntryPages pages = SplitEntry(*entry, kind);
        FUZZ_CHECK(pages.Count == 1 || pages.Count == 2);
        FUZZ_CHECK(!(kind == TFileKind::fkBook && pages.IsSpread()));
        if (pages.IsSpread()) FUZZ_CHECK(pages.Rects[0].Right == pages.Rects[1].Left);
    }
    std::string ext = FileExtOf(entry->Path);
    FUZZ_CHECK(entry->Path.ends_with(ext));
    FUZZ_CHECK(LowerPath(entry->Path).size() == entry->Path.size());
}

}  // namespace

void BookLines(std::string_view data) {
    FUZZ_CHECK(ReadAllPieces(data, kBookLineCapacity, LineEnds::Raw) == data);
    FUZZ_CHECK(ReadAllPieces(data, kBookLineCapacity, LineEnds::Text) == CrLfAsLf(data));

    std::istringstream in{std::string(data)};
    while (std::optional<std::string> piece = ReadLinePiece(in, kBookLineCapacity)) CheckEntryLine(*piece);
}

}  // namespace folivo::fuzz

FOLIVO_FUZZ_ENTRY(folivo::fuzz::BookLines)
