#include "core/fs/ProgramFolder.h"

#include "core/fs/WinFiles.h"

namespace folivo {

namespace fs = std::filesystem;

fs::path ProgramHostFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec);
    return exe.parent_path();
}

std::string ProgramFolder() {
    Result<std::string> folder = HostToWin(ProgramHostFolder());
    return folder ? *folder : std::string();
}

}  // namespace folivo
