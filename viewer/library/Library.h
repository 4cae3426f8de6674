#pragma once

#include <array>
#include <string>

namespace folivo {

// What the bookshelf finds and what it hands to the title screen: the
// groups and the books of the current group, and a book chosen to open.
// Strings are code page 932.
struct TLibrary {
    static constexpr int kRows = 1000;

    // The title screen opens PendingBookPath once it sees the request.
    bool OpenRequest = false;
    std::string PendingBookPath = "NULL";

    std::array<std::string, kRows> BookTitles;
    std::array<std::string, kRows> BookPaths;
    int BookCount = 0;
    std::array<std::string, kRows> GroupNames;
    std::array<std::string, kRows> GroupFolders;
    int GroupCount = 0;
};

}  // namespace folivo
