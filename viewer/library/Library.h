#pragma once

#include <array>
#include <string>

namespace folivo {

// What the bookshelf finds: the groups and the books of the current group.
// Strings are code page 932.
struct TLibrary {
    static constexpr int kRows = 1000;

    std::array<std::string, kRows> BookTitles;
    std::array<std::string, kRows> BookPaths;
    int BookCount = 0;
    std::array<std::string, kRows> GroupNames;
    std::array<std::string, kRows> GroupFolders;
    int GroupCount = 0;
};

}  // namespace folivo
