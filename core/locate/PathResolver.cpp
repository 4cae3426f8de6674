/*
 * Resolves Windows paths to host files or archive members and remembers each result, folder
 * listing and opened archive. Resolve looks in its cache, then tries the path as an archive
 * member, then as a plain host path; both ways find names on disk through FindEntry. Resolve and
 * Archive take the mutex and the private helpers run under it, so a helper must not call either of
 * them. Callers get a copy of the location, and its reads run after the lock is released.
 */
#include "core/locate/PathResolver.h"

#include <algorithm>
#include <unordered_set>

#include "core/archive/ArchiveNames.h"
#include "core/fs/AtomicFile.h"
#include "core/fs/HostText.h"
#include "core/fs/WinFiles.h"
#include "core/text/Cp932.h"

namespace folivo {

namespace fs = std::filesystem;

struct TPathResolver::Listing {
    // Stays false when the folder could not be listed, which FindEntry must tell apart from a
    // folder that is empty.
    bool listed = false;
    std::unordered_set<std::string> names;
    // Each folded name and the entry it stands for: the first in byte order
    // when several fold alike, as DriveMap::ToHost takes.
    std::unordered_map<std::string, std::string> byFolded;
};

// inArchive_ is set even when archive is null, so an unreadable archive is not taken for a plain
// file. The shared pointer keeps the readers alive for as long as the location, even past the
// resolver.
TResolvedLocation::TResolvedLocation(fs::path host, std::shared_ptr<TArchiveReaders> archive,
                                     const ArchiveMember* member, std::optional<Error> unreadable)
    : host_(std::move(host)),
      inArchive_(true),
      archive_(std::move(archive)),
      member_(member),
      unreadable_(std::move(unreadable)) {}

bool TResolvedLocation::IsFile() const {
    // For a member this asks about the archive on disk; whether the member exists was settled when
    // the path was resolved.
    if (!HostFileExists(host_)) return false;
    return !inArchive_ || member_ || unreadable_;
}

Result<std::ifstream> TResolvedLocation::Open() const {
    if (inArchive_) return Error{"書庫の中のファイルは直接開けません: " + DisplayPath(host_)};
    return OpenHostFile(host_);
}

Result<std::string> TResolvedLocation::Read() const {
    if (!inArchive_) return ReadFileContents(host_);
    // Must come before the member test: an unreadable archive has a null member too, and would be
    // reported as lacking the file.
    if (unreadable_) return *unreadable_;
    if (!member_) return Error{"書庫の中にないファイルです: " + DisplayPath(host_)};
    return archive_->Read(*member_);
}

Result<TResolvedLocation::Head> TResolvedLocation::ReadHead(std::size_t bytes) const {
    if (inArchive_) {
        // With no known size, the member has to be read whole to learn it. Unreadable archives and
        // missing members take this way as well, so that Read supplies the error and archive_ is
        // not used while null.
        if (unreadable_ || !member_ || !member_->sizeKnown) {
            Result<std::string> whole = Read();
            if (!whole) return whole.error();
            std::string head = std::move(whole).value();
            // Taken before the cut: a 5000-byte member asked for 64 bytes gives a 64-byte head and
            // size 5000.
            const std::uint64_t size = head.size();
            head.resize(std::min<std::size_t>(head.size(), bytes));
            return Head{std::move(head), size};
        }
        Result<std::string> head = archive_->ReadHead(*member_, bytes);
        if (!head) return head.error();
        return Head{std::move(head).value(), member_->size};
    }
    Result<std::ifstream> opened = OpenHostFile(host_);
    if (!opened) return opened.error();
    std::ifstream& in = opened.value();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    if (size < 0) return Error{"ファイルを読めません: " + DisplayPath(host_)};
    // Limited by the file's size, so a large request for a small file does not allocate the whole
    // request.
    std::string head(std::min<std::size_t>(bytes, static_cast<std::size_t>(size)), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Fewer bytes may arrive than the size promised, for instance when the file shrinks in
    // between; the zero filling is cut off.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return Head{std::move(head), static_cast<std::uint64_t>(size)};
}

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

// Defined here because destroying the listings needs the complete Listing type, which the header
// only declares.
TPathResolver::~TPathResolver() = default;

// Called with the mutex held.
std::optional<std::string> TPathResolver::FindEntry(const fs::path& folder, const std::string& name) {
    // A null slot means the folder has not been asked for yet. It is filled even when listing
    // fails, so the failure is remembered and not retried.
    std::unique_ptr<Listing>& slot = listings_[folder.native()];
    if (!slot) {
        slot = std::make_unique<Listing>();
        if (std::optional<std::vector<std::string>> names = list_(folder)) {
            slot->listed = true;
            for (std::string& entry : *names) {
                std::string& first = slot->byFolded[FoldedHostName(entry)];
                // An empty string is an entry just made by operator[]. Keeping the smaller name
                // makes the choice independent of the order in which the folder lists its entries.
                if (first.empty() || entry < first) first = entry;
                slot->names.insert(std::move(entry));
            }
        }
    }
    const Listing& listing = *slot;
    if (!listing.listed) {
        // A folder that may be passed through but not listed: only the
        // exact name can be found in it.
        std::error_code ec;
        if (fs::exists(fs::symlink_status(folder / name, ec))) return name;
        return std::nullopt;
    }
    // The exact name goes first: where two entries fold alike, each can still be reached by its
    // own spelling.
    if (listing.names.contains(name)) return name;
    auto folded = listing.byFolded.find(FoldedHostName(name));
    if (folded == listing.byFolded.end()) return std::nullopt;
    return folded->second;
}

Result<TResolvedLocation> TPathResolver::Resolve(std::string_view windowsPath) {
    std::lock_guard lock(mutex_);
    auto known = resolved_.find(std::string(windowsPath));
    // Failures are stored too, so a path that failed once gives the same error until a new
    // resolver is made. The key is the exact spelling; paths differing in case get separate
    // entries but share the folder listings.
    if (known == resolved_.end())
        known = resolved_.emplace(std::string(windowsPath), ResolveUnlocked(windowsPath)).first;
    return known->second;
}

// Called with the mutex held.
Result<fs::path> TPathResolver::ToHostThroughListings(std::string_view windowsPath) {
    return drives_.ToHost(windowsPath,
                          [this](const fs::path& folder, const std::string& name) { return FindEntry(folder, name); });
}

// Called with the mutex held.
Result<TResolvedLocation> TPathResolver::ResolveUnlocked(std::string_view windowsPath) {
    if (std::optional<TResolvedLocation> member = ResolveInArchive(windowsPath)) return std::move(*member);
    Result<fs::path> host = ToHostThroughListings(windowsPath);
    if (!host) return host.error();
    return TResolvedLocation(std::move(host).value());
}

// Called with the mutex held. The first folder part, from the left, that is
// named like an archive and is a regular file on disk; the rest of the path
// is then a member's. Nothing when there is none.
std::optional<TResolvedLocation> TPathResolver::ResolveInArchive(std::string_view windowsPath) {
    std::size_t start = 0;
    // Steps by whole characters because the second byte of a two-byte code page 932 character can
    // be 0x5C, the same as '\\'.
    for (std::size_t i = 0; i < windowsPath.size(); i += cp932::CharLength(windowsPath, i)) {
        if (windowsPath[i] != '\\') continue;
        const std::string_view component = windowsPath.substr(start, i - start);
        start = i + 1;
        // Something must follow the separator, so "d:\vol1.cbz\" is not taken as a member path. In
        // "d:\vol1.cbz\p1.jpg" the separator at index 11 ends the component "vol1.cbz", and the
        // member name starts at 12.
        if (!IsArchiveName(component) || start >= windowsPath.size()) continue;
        Result<fs::path> host = ToHostThroughListings(windowsPath.substr(0, i));
        // The error is dropped here; ResolveUnlocked goes on to map the whole path and reports
        // what that gives.
        if (!host) return std::nullopt;
        std::error_code ec;
        if (!fs::is_regular_file(*host, ec)) continue;  // a folder named like an archive

        const Result<std::shared_ptr<TArchiveReaders>>& archive = ArchiveUnlocked(*host);
        // Resolving still succeeds for an archive that cannot be opened; the reason travels with
        // the location until it is read.
        if (!archive) return TResolvedLocation(*host, nullptr, nullptr, archive.error());
        const ArchiveMember* member = (*archive)->Find(windowsPath.substr(start));
        return TResolvedLocation(*host, *archive, member, std::nullopt);
    }
    return std::nullopt;
}

// Called with the mutex held.
const Result<std::shared_ptr<TArchiveReaders>>& TPathResolver::ArchiveUnlocked(const fs::path& hostArchive) {
    // The empty Error only holds the place until Open's result replaces it, and a failed open is
    // kept as well. References into an unordered_map survive later insertions, so the one returned
    // stays valid.
    auto [slot, fresh] = archives_.try_emplace(hostArchive.native(), Error{});
    if (fresh) slot->second = TArchiveReaders::Open(hostArchive);
    return slot->second;
}

Result<std::shared_ptr<TArchiveReaders>> TPathResolver::Archive(const fs::path& hostArchive) {
    std::lock_guard lock(mutex_);
    return ArchiveUnlocked(hostArchive);
}

bool TPathResolver::FileExists(std::string_view windowsPath) {
    Result<TResolvedLocation> location = Resolve(windowsPath);
    // A path that cannot be resolved counts as absent, and its error is not passed on.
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
