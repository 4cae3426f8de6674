#pragma once

// A book or group file dropped on the maker, read as the maker takes it in:
// every piece of every line becomes a row as it stands, trimmed, nothing
// parsed. A file is taken only when it is text of its kind: code page 932
// with no NUL byte, and at least one line that is an entry line (a book) or
// names a book file (a group). Other lines are kept unchanged, since books
// written elsewhere may carry a blank or odd line that the viewer passes
// over. An empty file is an empty book or group and gives no rows.

#include <istream>
#include <string>
#include <vector>

#include "core/book/FileKind.h"
#include "core/text/Result.h"

namespace zelkit {

// The rows of the stream, or why it is not a file of that kind (a
// sentence for the list of refused files). kind is a book kind or fkGroup.
folivo::Result<std::vector<std::string>> ReadDroppedList(std::istream& in, folivo::TFileKind kind);

}  // namespace zelkit
