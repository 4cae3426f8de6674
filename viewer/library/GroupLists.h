#pragma once

#include <string>
#include <string_view>

#include "viewer/library/Library.h"

namespace folivo {

// How a list was filled: rows past the library's 1000 slots are left out.
struct TListFill {
    int LeftOut = 0;
};

// Rebuilds the group list from the group search: the root of drive D and
// every folder below the program folder (a Windows path; empty searches
// drive D alone), and for an installed viewer every folder below its data
// folder. Each group keeps the folder it was found in, unchanged.
TListFill FindGroups(TLibrary& library, std::string_view programFolder);

// How a group file was read.
struct TGroupLoad {
    bool Opened = false;
    TListFill Fill;
};

// Rebuilds the book list from the group file folder + "\" + name: one book
// a line piece, its path the trimmed line and its title the file name
// without its last extension. A file that cannot be opened leaves the list
// empty.
TGroupLoad LoadGroup(TLibrary& library, std::string_view folder, std::string_view name);

// Messages for rows left out of a full list (UTF-8, for a message box).
std::string GroupsLeftOutMessage(int leftOut);
std::string BooksLeftOutMessage(int leftOut);

}  // namespace folivo
