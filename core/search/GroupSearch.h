#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace folivo {

// One group file found: the search folder and the file name (code page 932).
struct TGroupFileFound {
    std::string Folder;
    std::string Name;
    friend bool operator==(const TGroupFileFound&, const TGroupFileFound&) = default;
};

// Appends every folder below folder to the list, depth first, a folder
// before the folders inside it. Only plain folders count (no link, not
// hidden, not read-only); anything below a skipped folder is skipped too.
void AddSubfolders(std::vector<std::string>& list, std::string_view folder);

// The group files (".gpa") at the root of drive D and in every folder below
// the program folder (not in the program folder itself), in search order.
// Only plain files count (no link, not hidden, not read-only).
std::vector<TGroupFileFound> FindGroupFiles(std::string_view programFolder);
std::vector<TGroupFileFound> FindGroupFiles();
// The same search, then every folder below each of moreFolders (Windows
// paths), as below the program folder: an installed viewer's data folder,
// where its demo library lies.
std::vector<TGroupFileFound> FindGroupFiles(std::string_view programFolder,
                                            const std::vector<std::string>& moreFolders);

// The same search, with the group files it passes over only because they
// are marked read-only (plain otherwise), in search order: the maker names
// them to a user who looks for a group to add a book to.
struct TGroupSearch {
    std::vector<TGroupFileFound> Found;
    std::vector<TGroupFileFound> ReadOnly;
};
TGroupSearch SearchGroupFiles(std::string_view programFolder);
TGroupSearch SearchGroupFiles();

}  // namespace folivo
