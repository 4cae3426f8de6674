#pragma once

// A prefix laid out as an install lays it out, with the build's own
// folder names: PREFIX/bin for the programs, the plug-in folder and the
// data folder where an installed program looks for them.

#include <filesystem>

#include "core/fs/ProgramFolder.h"

namespace folivo::testing {

struct FakeInstall {
    std::filesystem::path bin;
    std::filesystem::path plugIns;
    std::filesystem::path data;
};

// Makes the three folders below prefix.
inline FakeInstall MakeFakeInstall(const std::filesystem::path& prefix) {
    const TInstallLayout& layout = InstallLayout();
    FakeInstall install;
    install.bin = prefix / layout.BinName;
    install.plugIns = (install.bin / layout.PlugInsFromBin).lexically_normal();
    install.data = (install.bin / layout.DataFromBin).lexically_normal();
    for (const auto& folder : {install.bin, install.plugIns, install.data}) std::filesystem::create_directories(folder);
    return install;
}

}  // namespace folivo::testing
