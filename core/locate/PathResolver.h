#pragma once

// The Windows paths of one load (a book's pages, the shelf's covers, one
// drop on Zelkit) resolved to where they lead on this file system. Each
// folder is listed at most once for the load, however many of its names
// differ in case from the entries on disk: a book made on Windows names
// "p001.jpg" where the disk holds "P001.JPG", and resolving its pages one
// by one would list the folder once a page, twice with the existence test.

#include <cstdint>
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

#include "core/archive/ArchiveReaders.h"
#include "core/fs/DriveMap.h"
#include "core/text/Result.h"

namespace folivo {

// Where a Windows path leads: a file or folder of this file system, or a
// member of an archive ("d:\comics\vol1.cbz\p001.jpg"). Callers test and
// read it through these calls rather than through the host path.
class TResolvedLocation {
public:
    explicit TResolvedLocation(std::filesystem::path host) : host_(std::move(host)) {}
    // A member of the archive at host; member is null when the archive holds
    // no such member, archive null when the archive could not be read (and
    // why is kept, to be given when the member is read).
    TResolvedLocation(std::filesystem::path host, std::shared_ptr<TArchiveReaders> archive,
                      const ArchiveMember* member, std::optional<Error> unreadable);

    // The file on this file system: for a member, its archive.
    const std::filesystem::path& Host() const { return host_; }
    bool InArchive() const { return inArchive_; }
    // A file that exists and is not a folder, asked of the file system each
    // time: a file taken away since it was resolved is seen to be gone. A
    // member is a file when its archive holds it, or when the archive itself
    // cannot be read (reading then says why).
    bool IsFile() const;
    // A file of this file system only: a member has no stream of its own.
    Result<std::ifstream> Open() const;
    Result<std::string> Read() const;
    // The first bytes (all of a shorter file) and the whole size.
    struct Head {
        std::string bytes;
        std::uint64_t size = 0;
    };
    Result<Head> ReadHead(std::size_t bytes) const;

private:
    std::filesystem::path host_;
    bool inArchive_ = false;
    std::shared_ptr<TArchiveReaders> archive_;
    const ArchiveMember* member_ = nullptr;
    std::optional<Error> unreadable_;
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
//
// A path whose folder part names a regular file with an archive's extension
// goes on inside that archive, in any case; each archive is opened once for
// the resolver's lifetime. An archive is never entered from inside another.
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

    // The archive at a host path, opened once for the resolver's lifetime:
    // the same one, listing and readers, that paths inside it resolve to.
    Result<std::shared_ptr<TArchiveReaders>> Archive(const std::filesystem::path& hostArchive);

    // WinFileExists, OpenWinFile and ReadWinFile through this resolver.
    bool FileExists(std::string_view windowsPath);
    Result<std::ifstream> OpenFile(std::string_view windowsPath);
    Result<std::string> ReadFile(std::string_view windowsPath);

private:
    struct Listing;
    std::optional<std::string> FindEntry(const std::filesystem::path& folder, const std::string& name);
    Result<std::filesystem::path> ToHostThroughListings(std::string_view windowsPath);
    Result<TResolvedLocation> ResolveUnlocked(std::string_view windowsPath);
    std::optional<TResolvedLocation> ResolveInArchive(std::string_view windowsPath);
    const Result<std::shared_ptr<TArchiveReaders>>& ArchiveUnlocked(const std::filesystem::path& hostArchive);

    const DriveMap drives_;
    const Lister list_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::unique_ptr<Listing>> listings_;  // by host folder
    std::unordered_map<std::string, Result<TResolvedLocation>> resolved_;  // by Windows path
    // Each archive met, by host path, opened or why it could not be.
    std::unordered_map<std::string, Result<std::shared_ptr<TArchiveReaders>>> archives_;
};

}  // namespace folivo
