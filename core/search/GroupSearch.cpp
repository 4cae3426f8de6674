/*
 * Finds ".gpa" files by first building the full list of folders and then listing each folder in
 * turn. The public functions are thin fronts for Search, and the order of the folder list decides
 * the order of the results.
 */
#include "core/search/GroupSearch.h"

#include "core/fs/ProgramFolder.h"
#include "core/fs/WinFiles.h"
#include "core/text/Cp932.h"

namespace folivo {

void AddSubfolders(std::vector<std::string>& list, std::string_view folder) {
    std::string base(folder);
    // The test knows double-byte characters: a name whose last character has 0x5C as its second
    // byte still gets its separator.
    if (!cp932::EndsWithChar(base, '\\')) base += '\\';
    for (const WinDirEntry& entry : ListWinDirectory(base + "*.*")) {
        // Skipping links also keeps the recursion from running in circles.
        if (!entry.attributes.IsPlainFolder()) continue;
        std::string subfolder = base + entry.name;
        list.push_back(subfolder);
        AddSubfolders(list, subfolder);
    }
}

namespace {

TGroupSearch Search(std::string_view programFolder, const std::vector<std::string>& moreFolders) {
    // Written without a backslash, because the mask below adds one: "D:" becomes "D:\*.gpa".
    std::vector<std::string> folders{"D:"};
    if (!programFolder.empty()) AddSubfolders(folders, programFolder);
    // Overlapping roots are not merged, so a folder reached from two of them is searched twice.
    for (const std::string& folder : moreFolders) AddSubfolders(folders, folder);
    TGroupSearch search;
    for (const std::string& folder : folders) {
        for (const WinDirEntry& entry : ListWinDirectory(folder + "\\*.gpa")) {
            const WinFileAttributes& a = entry.attributes;
            if (a.IsPlainFile())
                search.Found.push_back({folder, entry.name});
            else if (a.readOnly && a.regular && !a.link && !a.hidden)
                search.ReadOnly.push_back({folder, entry.name});
        }
    }
    return search;
}

}  // namespace

std::vector<TGroupFileFound> FindGroupFiles(std::string_view programFolder) {
    return FindGroupFiles(programFolder, {});
}

std::vector<TGroupFileFound> FindGroupFiles(std::string_view programFolder,
                                            const std::vector<std::string>& moreFolders) {
    return Search(programFolder, moreFolders).Found;
}

std::vector<TGroupFileFound> FindGroupFiles() { return FindGroupFiles(ProgramFolder()); }

TGroupSearch SearchGroupFiles(std::string_view programFolder) { return Search(programFolder, {}); }

TGroupSearch SearchGroupFiles() { return SearchGroupFiles(ProgramFolder()); }

}  // namespace folivo
