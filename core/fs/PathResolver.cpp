/*
 * Resolves Windows paths through a drive map while keeping two memories: the listing of each
 * folder met and the outcome for each path asked. Resolve looks in the outcomes first; on a miss
 * it runs DriveMap::ToHost, which finds path components through FindEntry and so through the
 * listings. One mutex, taken in Resolve, guards both maps. The file calls resolve first and then
 * ask the file system through TResolvedLocation, after the lock is released.
 */
#include "core/fs/PathResolver.h"

#include <algorithm>
#include <unordered_set>

#include "core/fs/AtomicFile.h"
#include "core/fs/HostText.h"
#include "core/fs/WinFiles.h"

namespace folivo {

namespace fs = std::filesystem;

// What one folder held when it was first needed. `listed` tells a folder that could not be read
// from one that is merely empty.
struct TPathResolver::Listing {
    bool listed = false;
    std::unordered_set<std::string> names;
    // Each folded name and the entry it stands for: the first in byte order
    // when several fold alike, as DriveMap::ToHost takes.
    std::unordered_map<std::string, std::string> byFolded;
};

bool TResolvedLocation::IsFile() const { return HostFileExists(host_); }

Result<std::ifstream> TResolvedLocation::Open() const { return OpenHostFile(host_); }

Result<std::string> TResolvedLocation::Read() const { return ReadFileContents(host_); }

std::optional<std::vector<std::string>> TPathResolver::ListFolder(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return std::nullopt;
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : it) names.push_back(entry.path().filename().string());
    return names;
}

TPathResolver::TPathResolver() : TPathResolver(DriveMap::Current()) {}

TPathResolver::TPathResolver(DriveMap drives, Lister list) : drives_(std::move(drives)), list_(std::move(list)) {}

// Defined here, where Listing is complete: the header only declares it, and unique_ptr needs the
// whole type to delete it.
TPathResolver::~TPathResolver() = default;

// Called with the mutex held.
std::optional<std::string> TPathResolver::FindEntry(const fs::path& folder, const std::string& name) {
    // A null slot means the folder was not asked for yet. A folder whose listing fails still gets
    // a Listing, so it is not listed again.
    std::unique_ptr<Listing>& slot = listings_[folder.native()];
    if (!slot) {
        slot = std::make_unique<Listing>();
        if (std::optional<std::vector<std::string>> names = list_(folder)) {
            slot->listed = true;
            for (std::string& entry : *names) {
                // An empty string marks a folded name not seen yet. "p001.jpg" and "P001.JPG"
                // share one key, and "P001.JPG" is kept whichever comes first, since "P" is the
                // lower byte.
                std::string& first = slot->byFolded[FoldedHostName(entry)];
                if (first.empty() || entry < first) first = entry;
                // The move empties `entry`, so it has to follow the folding and comparison above.
                slot->names.insert(std::move(entry));
            }
        }
    }
    const Listing& listing = *slot;
    if (!listing.listed) {
        // A folder that may be passed through but not listed: only the
        // exact name can be found in it.
        std::error_code ec;
        // symlink_status does not follow a link, so a dangling link still counts as an entry, as
        // it would in a listing.
        if (fs::exists(fs::symlink_status(folder / name, ec))) return name;
        return std::nullopt;
    }
    if (listing.names.contains(name)) return name;
    auto folded = listing.byFolded.find(FoldedHostName(name));
    if (folded == listing.byFolded.end()) return std::nullopt;
    return folded->second;
}

Result<TResolvedLocation> TPathResolver::Resolve(std::string_view windowsPath) {
    std::lock_guard lock(mutex_);
    auto known = resolved_.find(std::string(windowsPath));
    if (known == resolved_.end()) {
        // FindEntry relies on the lock taken above and must not take it itself: std::mutex is not
        // recursive.
        Result<fs::path> host = drives_.ToHost(
            windowsPath, [this](const fs::path& folder, const std::string& name) { return FindEntry(folder, name); });
        // Failures are kept as well, so a path that failed once gives the same error again without
        // another walk.
        known = resolved_.emplace(std::string(windowsPath), std::move(host)).first;
    }
    if (!known->second) return known->second.error();
    return TResolvedLocation(*known->second);
}

bool TPathResolver::FileExists(std::string_view windowsPath) {
    Result<TResolvedLocation> location = Resolve(windowsPath);
    return location && location->IsFile();
}

Result<std::ifstream> TPathResolver::OpenFile(std::string_view windowsPath) {
    Result<TResolvedLocation> location = Resolve(windowsPath);
    if (!location) return location.error();
    return location->Open();
}

Result<std::string> TPathResolver::ReadFile(std::string_view windowsPath) {
    Result<TResolvedLocation> location = Resolve(windowsPath);
    if (!location) return location.error();
    return location->Read();
}

}  // namespace folivo
