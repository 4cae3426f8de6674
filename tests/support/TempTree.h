#pragma once

// A temporary folder tree for file tests, and a drive map that points
// drive letters into it for the test's lifetime.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/fs/DriveMap.h"

namespace folivo::testing {

class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::filesystem::path& Root() const { return root_; }

    // Creates a file (and its folders) below the root; path is UTF-8.
    std::filesystem::path File(std::string_view relative, std::string_view bytes = "");
    std::filesystem::path Folder(std::string_view relative);

private:
    std::filesystem::path root_;
};

// Makes map the current drive map until destroyed, then restores the
// defaults.
class ScopedDriveMap {
public:
    explicit ScopedDriveMap(DriveMap map) { DriveMap::SetCurrent(std::move(map)); }
    ~ScopedDriveMap() { DriveMap::SetCurrent(DriveMap::Defaults()); }
    ScopedDriveMap(const ScopedDriveMap&) = delete;
    ScopedDriveMap& operator=(const ScopedDriveMap&) = delete;
};

// A temporary tree that is drive E: for the test's lifetime, for tests of
// files named by Windows paths.
class DriveETree {
public:
    DriveETree();
    // Writes the file and gives its path on drive E:.
    std::string Put(const std::string& name, std::string_view bytes);

    TempTree tree;

private:
    ScopedDriveMap drives_;
};

// Code page 932 bytes of a UTF-8 literal.
std::string Sjis(std::string_view utf8);

}  // namespace folivo::testing
