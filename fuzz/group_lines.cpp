// Group files as the viewer's bookshelf reads them (pieces of 1000 bytes,
// trimmed, titled) and as the maker reads a dropped group (text pieces of
// 256 bytes).

#include <sstream>

#include "core/book/FileKind.h"
#include "core/book/LineText.h"
#include "core/book/PageEntry.h"
#include "core/text/Cp932.h"
#include "fuzz/FuzzTarget.h"

namespace folivo::fuzz {

namespace {

void CheckGroupLine(std::string_view piece) {
    const std::string_view path = TrimLine(piece);
    const std::string title = GroupBookTitle(piece);
    // The title is the file name of the path without its extension: the
    // path ends with the title and the extension, and nothing before them
    // within the name is a separator.
    const std::string ext = FileExtOf(path);
    FUZZ_CHECK(path.ends_with(title + ext));
    const std::string_view name = path.substr(path.size() - title.size() - ext.size());
    FUZZ_CHECK(cp932::LastDelimiter(name, "\\:") == std::string_view::npos);
    // The separator before the name, if any, is a whole character.
    const std::size_t sep = cp932::LastDelimiter(path, "\\:");
    if (sep != std::string_view::npos)
        FUZZ_CHECK(sep + 1 + name.size() == path.size());
    else
        FUZZ_CHECK(name.size() == path.size());
    // A group line shows its book whole wherever a row's picture is shown.
    if (path.find(',') == std::string_view::npos) FUZZ_CHECK(EntryPath(path) == path);
    FileKindOf(path);
}

}  // namespace

void GroupLines(std::string_view data) {
    {
        std::istringstream in{std::string(data)};
        while (std::optional<std::string> piece = ReadLinePiece(in, kGroupLineCapacity)) {
            FUZZ_CHECK(piece->size() < kGroupLineCapacity);
            CheckGroupLine(*piece);
        }
    }
    std::istringstream in{std::string(data)};
    while (std::optional<std::string> piece = ReadLinePiece(in, kBookLineCapacity, LineEnds::Text)) {
        FUZZ_CHECK(piece->size() < kBookLineCapacity);
        CheckGroupLine(*piece);
    }
}

}  // namespace folivo::fuzz

FOLIVO_FUZZ_ENTRY(folivo::fuzz::GroupLines)
