#pragma once

// The Windows paths of one load (a book's pages, the shelf's covers, one
// drop on Zelkit) resolved to where they lead on this file system. Each
// folder is listed at most once for the load, however many of its names
// differ in case from the entries on disk: a book made on Windows names
// "p001.jpg" where the disk holds "P001.JPG", and resolving its pages one
// by one would list the folder once a page, twice with the existence test.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/fs/DriveMap.h"
#include "core/text/Result.h"

namespace folivo {

// Where a Windows path leads: today a file or folder of this file system.
// Callers test and read it through these calls rather than through the
// host path, so that a path may one day lead on into an archive.
class TResolvedLocation {
public:
    explicit TResolvedLocation(std::filesystem::path host) : host_(std::move(host)) {}

    const std::filesystem::path& Host() const { return host_; }
    // A file that exists and is not a folder, asked of the file system each
    // time: a file taken away since it was resolved is seen to be gone.
    bool IsFile() const;
    Result<std::ifstream> Open() const;
    Result<std::string> Read() const;

private:
    std::filesystem::path host_;
};

// Resolves Windows paths through a drive map as DriveMap::ToHost does, but
// reads the listing of each folder once and answers every name in it from
// that listing. Safe to use from several threads at once (the page decoders
// of a load share one).
//
// The listings are those of the moment each folder was first needed: an
// entry added later is found when its name is given exactly (the file
// itself is always asked of the file system), but not when only its case
// matches, until a new resolver (the next load) lists the folder again.
class TPathResolver {
public:
    // The names (UTF-8) in a host folder; nothing when it cannot be listed.
    using Lister = std::function<std::optional<std::vector<std::string>>(const std::filesystem::path& folder)>;
    static std::optional<std::vector<std::string>> ListFolder(const std::filesystem::path& folder);

    // The drive map current now, unless another is given.
    TPathResolver();
    explicit TPathResolver(DriveMap drives, Lister list = ListFolder);
    ~TPathResolver();
    TPathResolver(const TPathResolver&) = delete;
    TPathResolver& operator=(const TPathResolver&) = delete;

    // Fails as DriveMap::ToHost does: no mapped drive, or bytes that are not
    // code page 932.
    Result<TResolvedLocation> Resolve(std::string_view windowsPath);

    // WinFileExists, OpenWinFile and ReadWinFile through this resolver.
    bool FileExists(std::string_view windowsPath);
    Result<std::ifstream> OpenFile(std::string_view windowsPath);
    Result<std::string> ReadFile(std::string_view windowsPath);

private:
    struct Listing;
    std::optional<std::string> FindEntry(const std::filesystem::path& folder, const std::string& name);

    const DriveMap drives_;
    const Lister list_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::unique_ptr<Listing>> listings_;  // by host folder
    std::unordered_map<std::string, Result<std::filesystem::path>> resolved_;  // by Windows path
};

}  // namespace folivo
