#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace folivo {

// The folder of the running program file on this file system.
std::filesystem::path ProgramHostFolder();

// The same folder as a Windows path through the current drive map, without
// a trailing "\" unless it is a drive root; empty when no drive holds it.
std::string ProgramFolder();

// What an installed program (PREFIX/bin/Folivo) was installed with, in the
// prefix's library and data folders. The folders are found from the
// program's own, so an install moved to another prefix still finds them.
struct TInstalledFolders {
    std::filesystem::path PlugIns;  // PREFIX/lib/folivo/Plug-in
    std::filesystem::path Data;     // PREFIX/share/folivo, the demo library's home
};

// The install layout the build was made for: the name of the programs'
// folder ("bin") and the plug-in and data folders relative to it
// ("../lib/folivo/Plug-in", "../share/folivo").
struct TInstallLayout {
    std::string BinName;
    std::string PlugInsFromBin;
    std::string DataFromBin;
};
const TInstallLayout& InstallLayout();

// The installed folders of a program that runs from programFolder: found
// when that folder is a prefix's bin folder and the prefix holds our data
// folder. A program run from a folder of its own (a portable install, the
// build folder) has none.
std::optional<TInstalledFolders> InstalledFolders(const std::filesystem::path& programFolder);

// The folders the plug-in host loads, in this order: "Plug-in" beside the
// program, then an installed program's plug-in folder. They are folders of
// this file system and need no drive: a program on no mapped drive still
// reads every format its plug-ins read.
std::vector<std::filesystem::path> PlugInFolders(const std::filesystem::path& programFolder);

// The folder of the demo library: "Demo" in an installed program's data
// folder, else beside the program.
std::filesystem::path DemoLibraryFolder(const std::filesystem::path& programFolder);

// The files named on a command line (argv[1] onwards), made absolute
// against the current folder; the bytes of each name stay as given.
std::vector<std::filesystem::path> CommandLineFiles(int argc, const char* const* argv);

}  // namespace folivo
