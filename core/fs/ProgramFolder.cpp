/*
 * Works out the folders a program uses, starting from where its own executable lies.
 * InstalledFolders decides whether that place belongs to an installed copy, and PlugInFolders and
 * DemoLibraryFolder build on its answer: the first adds the installed folder to the one beside the
 * program, the second chooses between them.
 */
#include "core/fs/ProgramFolder.h"

#include "core/fs/WinFiles.h"

// The build gives the install layout: the name of the programs' folder
// (FOLIVO_INSTALLED_BIN_NAME, "bin") and the plug-in and data folders
// relative to it (FOLIVO_INSTALLED_PLUGINS_FROM_BIN, "../lib/folivo/Plug-in";
// FOLIVO_INSTALLED_DATA_FROM_BIN, "../share/folivo").

namespace folivo {

namespace fs = std::filesystem;

fs::path ProgramHostFolder() {
    std::error_code ec;
    // On Linux this link names the running file, so the answer does not depend on argv[0] or the
    // current folder. The current folder stands in only when the link cannot be read.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec);
    return exe.parent_path();
}

std::string ProgramFolder() {
    Result<std::string> folder = HostToWin(ProgramHostFolder());
    return folder ? *folder : std::string();
}

const TInstallLayout& InstallLayout() {
    static const TInstallLayout layout{FOLIVO_INSTALLED_BIN_NAME, FOLIVO_INSTALLED_PLUGINS_FROM_BIN,
                                       FOLIVO_INSTALLED_DATA_FROM_BIN};
    return layout;
}

std::optional<TInstalledFolders> InstalledFolders(const fs::path& programFolder) {
    const TInstallLayout& layout = InstallLayout();
    const fs::path folder = programFolder.lexically_normal();
    // "/usr/bin/" names the same folder as "/usr/bin".
    const fs::path name = folder.has_filename() ? folder.filename() : folder.parent_path().filename();
    if (name != layout.BinName) return std::nullopt;
    // From "/usr/bin", "../share/folivo" gives "/usr/share/folivo". The ".." is removed from the
    // text alone, without following links.
    TInstalledFolders installed{(folder / layout.PlugInsFromBin).lexically_normal(),
                                (folder / layout.DataFromBin).lexically_normal()};
    std::error_code ec;
    // The name is not proof enough, since a portable copy may also sit in a folder called "bin".
    // Only the data folder is tested; the plug-in folder returned may not exist.
    if (!fs::is_directory(installed.Data, ec)) return std::nullopt;
    return installed;
}

std::vector<fs::path> PlugInFolders(const fs::path& programFolder) {
    std::vector<fs::path> folders{programFolder / "Plug-in"};
    if (std::optional<TInstalledFolders> installed = InstalledFolders(programFolder))
        folders.push_back(installed->PlugIns);
    return folders;
}

fs::path DemoLibraryFolder(const fs::path& programFolder) {
    std::optional<TInstalledFolders> installed = InstalledFolders(programFolder);
    return (installed ? installed->Data : programFolder) / "Demo";
}

std::vector<fs::path> CommandLineFiles(int argc, const char* const* argv) {
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        // Run in "/home/u", the argument "../a.gpa" becomes "/home/a.gpa". A name that cannot be
        // made absolute is kept as given, so no argument is dropped.
        fs::path file = fs::absolute(fs::path(argv[i]), ec);
        files.push_back(ec ? fs::path(argv[i]) : file.lexically_normal());
    }
    return files;
}

}  // namespace folivo
