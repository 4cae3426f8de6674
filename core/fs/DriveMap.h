#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/text/Result.h"

namespace folivo {

// Book and group files hold Windows paths (a drive letter, "\" separators,
// code page 932 bytes). The drive map says which host folder each drive
// letter stands for, and turns paths both ways. Every open, existence test
// and directory listing of a Windows path goes through it.
//
// Defaults: Z: is "/" and D: is the user's home folder. The file
// $XDG_CONFIG_HOME/folivo/drives.ini (~/.config/folivo/drives.ini), section
// [Drives], sets any letter ("D=/srv/scans"); the environment variable
// FOLIVO_DRIVE_<letter> overrides it. An empty value maps the letter to
// nothing: that drive has no files.
class DriveMap {
public:
    // No letter mapped.
    DriveMap() = default;
    // Z: and D: as above, without reading any file or variable.
    static DriveMap Defaults();
    // The defaults, then the drives file, then the environment.
    static DriveMap Load();

    // The map every file operation uses; loaded on first use.
    static const DriveMap& Current();
    static void SetCurrent(DriveMap map);

    // folder must be absolute; nullopt maps the letter to nothing.
    void Set(char letter, std::optional<std::filesystem::path> folder);
    std::optional<std::filesystem::path> FolderOf(char letter) const;

    // The host path of a Windows path. Each component is taken as it exists
    // in its folder: the exact name first, else the name that differs from
    // it only in ASCII case (the first in byte order when several do).
    // Components from the first one that does not exist on are kept as
    // given. ".." never climbs above the drive's folder. Fails for a path
    // without a mapped drive letter or with bytes that are not code page 932.
    Result<std::filesystem::path> ToHost(std::string_view windowsPath) const;

    // The name under which an entry (UTF-8 name) is found in a host
    // folder: the exact name when there is one, else one that differs only
    // in ASCII case, else nothing.
    using EntryFinder =
        std::function<std::optional<std::string>(const std::filesystem::path& folder, const std::string& name)>;
    // The same, looking each component up through `find` (TPathResolver
    // answers from listings it reads once).
    Result<std::filesystem::path> ToHost(std::string_view windowsPath, const EntryFinder& find) const;
    // Looks in the folder itself, every time.
    static std::optional<std::string> FindEntry(const std::filesystem::path& folder, const std::string& name);

    // The Windows path of a host path, on the mapped drive whose folder is
    // the longest prefix of it. Fails where no drive holds the path or a
    // name cannot be written in code page 932.
    Result<std::string> ToWindows(const std::filesystem::path& hostPath) const;

private:
    std::array<std::optional<std::filesystem::path>, 26> folders_{};
};

// The folder that holds the settings shared by both programs.
std::filesystem::path ConfigFolder();

}  // namespace folivo
