// Windows paths from book and group files resolved through the drive map:
// whatever the path, the host path stays inside its drive's folder.
//
// The drive's folder is a small tree made once per process, with names in
// several cases and scripts, a folder ending in 0x5C in code page 932, a
// link inside the tree and a folder beside the drive that no path may reach.

#include <filesystem>
#include <fstream>
#include <stdlib.h>

#include "core/fs/DriveMap.h"
#include "core/text/Cp932.h"
#include "fuzz/FuzzTarget.h"

namespace folivo::fuzz {

namespace {

namespace fs = std::filesystem;

struct Drives {
    fs::path root;
    fs::path drive;  // D:
    fs::path inner;  // E:, a folder inside D:'s
    DriveMap map;

    Drives() {
        std::string pattern = (fs::temp_directory_path() / "folivo-fuzz-drive-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        drive = root / "drive";
        inner = drive / "Scans" / "表";
        for (const char* folder : {"drive/Scans/表/第1巻", "drive/scans2", "drive/漫画/ソ", "outside/secret"})
            fs::create_directories(root / folder);
        for (const char* file : {"drive/Scans/P001.JPG", "drive/Scans/p001.jpg", "drive/漫画/ソ/A.folvL",
                                 "drive/Scans/表/第1巻/x.bmp", "outside/secret/key"})
            std::ofstream(root / file) << "x";
        fs::create_directory_symlink("../Scans", drive / "scans2" / "back");
        map.Set('D', drive);
        map.Set('E', inner);
    }
    ~Drives() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// True when path lies in folder, by whole components, with no ".." in it.
bool Inside(const fs::path& path, const fs::path& folder) {
    auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    if (f != folder.end()) return false;
    for (; p != path.end(); ++p)
        if (*p == "..") return false;
    return true;
}

}  // namespace

void DriveMapPaths(std::string_view data) {
    static const Drives drives;
    Result<fs::path> host = drives.map.ToHost(data);
    if (!host) {
        FUZZ_CHECK(!host.error().message.empty());
        return;
    }
    FUZZ_CHECK(data.size() >= 2 && data[1] == ':');
    const char letter = static_cast<char>(data[0] & ~0x20);
    FUZZ_CHECK(letter == 'D' || letter == 'E');
    FUZZ_CHECK(Inside(*host, letter == 'D' ? drives.drive : drives.inner));

    // The Windows path of the result leads back to the same host path.
    Result<std::string> windows = drives.map.ToWindows(*host);
    FUZZ_CHECK(windows.ok());
    Result<fs::path> again = drives.map.ToHost(*windows);
    FUZZ_CHECK(again && *again == *host);
}

}  // namespace folivo::fuzz

FOLIVO_FUZZ_ENTRY(folivo::fuzz::DriveMapPaths)
