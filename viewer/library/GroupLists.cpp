#include "viewer/library/GroupLists.h"

#include <fstream>
#include <optional>
#include <string>

#include "core/book/LineText.h"
#include "core/fs/ProgramFolder.h"
#include "core/fs/WinFiles.h"
#include "core/search/GroupSearch.h"

namespace folivo {

namespace {

// An installed viewer also looks below its data folder, where the demo
// library was installed; a portable one has only its own folder.
std::vector<std::string> InstalledDataFolders(std::string_view programFolder) {
    if (programFolder.empty()) return {};
    Result<std::filesystem::path> host = WinToHost(programFolder);
    if (!host) return {};
    std::optional<TInstalledFolders> installed = InstalledFolders(*host);
    if (!installed) return {};
    Result<std::string> data = HostToWin(installed->Data);
    if (!data) return {};
    return {*data};
}

}  // namespace

TListFill FindGroups(TLibrary& library, std::string_view programFolder) {
    library.GroupCount = 0;
    TListFill fill;
    for (TGroupFileFound& found : FindGroupFiles(programFolder, InstalledDataFolders(programFolder))) {
        if (library.GroupCount == TLibrary::kRows) {
            ++fill.LeftOut;
            continue;
        }
        const auto slot = static_cast<std::size_t>(library.GroupCount++);
        library.GroupNames[slot] = std::move(found.Name);
        library.GroupFolders[slot] = std::move(found.Folder);
    }
    return fill;
}

TGroupLoad LoadGroup(TLibrary& library, std::string_view folder, std::string_view name) {
    library.BookCount = 0;
    TGroupLoad load;
    // No group at all names no file; "\" alone would name the root.
    if (name.empty()) return load;
    Result<std::ifstream> file = OpenWinFile(std::string(folder) + "\\" + std::string(name));
    if (!file) return load;
    load.Opened = true;
    // A line longer than a piece becomes several books, as it always has.
    while (std::optional<std::string> piece = ReadLinePiece(file.value(), kGroupLineCapacity)) {
        if (library.BookCount == TLibrary::kRows) {
            ++load.Fill.LeftOut;
            continue;
        }
        const auto slot = static_cast<std::size_t>(library.BookCount++);
        library.BookPaths[slot] = std::string(TrimLine(*piece));
        library.BookTitles[slot] = GroupBookTitle(*piece);
    }
    return load;
}

std::string GroupsLeftOutMessage(int leftOut) {
    return "グループファイルが多すぎます。" + std::to_string(TLibrary::kRows) + " 個を超えた " +
           std::to_string(leftOut) + " 個は一覧に入れませんでした";
}

std::string BooksLeftOutMessage(int leftOut) {
    return "グループの本が多すぎます。" + std::to_string(TLibrary::kRows) + " 冊を超えた " + std::to_string(leftOut) +
           " 冊は一覧に入れませんでした";
}

}  // namespace folivo
