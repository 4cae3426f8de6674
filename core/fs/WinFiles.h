#pragma once

// Files named by Windows paths (code page 932), found on this file system
// through the current drive map. Everything that opens, tests or lists a
// path taken from a book, a group or a program setting comes through here.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/Result.h"

namespace folivo {

// What the Windows attributes ask of an entry, read off this file system:
// a symbolic link counts as a reparse point, a name starting with "." as
// hidden, a clear owner-write bit as read-only.
struct WinFileAttributes {
    bool directory = false;  // a real directory, not a link to one
    bool regular = false;    // a regular file, not a link to one
    bool link = false;
    bool hidden = false;
    bool readOnly = false;

    // Windows' "exactly the directory attribute" and "exactly the archive
    // attribute".
    bool IsPlainFolder() const { return directory && !link && !hidden && !readOnly; }
    bool IsPlainFile() const { return regular && !link && !hidden && !readOnly; }
};

struct WinDirEntry {
    std::string name;  // code page 932
    WinFileAttributes attributes;
    std::filesystem::path host;  // the entry on this file system
};

// The entries of a folder that match a mask, as in "D:\scans\*.gpa". The
// mask's "*" and "?" match whole characters, ASCII case is ignored, and
// "*.*" matches every name. "." and ".." are never listed; names that code
// page 932 cannot hold cannot be named by a Windows path and are left out.
// Entries come in NTFS order (by their upper-cased bytes) so that results
// never depend on the order of this file system. A folder that cannot be
// listed gives nothing.
std::vector<WinDirEntry> ListWinDirectory(std::string_view windowsPattern);

// The same for a folder of this file system, which need not be on any
// mapped drive (the programs' own plug-in folder).
std::vector<WinDirEntry> ListHostDirectory(const std::filesystem::path& folder, std::string_view mask);

// True when the mask matches the name (both code page 932).
bool MatchesWinMask(std::string_view name, std::string_view mask);

Result<std::filesystem::path> WinToHost(std::string_view windowsPath);
Result<std::string> HostToWin(const std::filesystem::path& hostPath);

// A file that exists and is not a folder.
bool WinFileExists(std::string_view windowsPath);
bool WinDirectoryExists(std::string_view windowsPath);

// Opens a file for reading bytes; fails with a message when it cannot.
Result<std::ifstream> OpenWinFile(std::string_view windowsPath);
Result<std::string> ReadWinFile(std::string_view windowsPath);

// The same for a host path already resolved (TResolvedLocation).
bool HostFileExists(const std::filesystem::path& host);
Result<std::ifstream> OpenHostFile(const std::filesystem::path& host);

// Replaces a file's contents atomically (see ReplaceFileContents).
Status ReplaceWinFile(std::string_view windowsPath, std::string_view bytes);

}  // namespace folivo
