#pragma once

// Pages kept inside an archive (".cbz"/".zip", ".cbr"/".rar", ".7z"), read
// straight from it: nothing is ever unpacked to disk, and no member's name
// is ever used as a path on this file system.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/archive/ZipFile.h"
#include "core/text/Result.h"

struct archive;

namespace folivo {

class TArchiveFile;

// The most a member may hold: far more than any page, far less than would
// exhaust memory. A member that declares more, or inflates to more, is
// refused before it is held.
inline constexpr std::uint64_t kMaxArchiveMemberBytes = 256ull << 20;

struct ArchiveMember {
    std::string path;           // code page 932, "\" between folders
    std::uint64_t size = 0;     // as declared; 0 where the archive does not say
    bool sizeKnown = false;
    bool encrypted = false;
    std::size_t position = 0;   // its place among the archive's entries
};

// A member no book can name, and why: told to the user where a drop or a
// book would have used it. Folders and the clutter other programs leave
// (IsClutterName) are passed over without a word and are not among them.
struct SkippedMember {
    std::string shown;   // its name as the archive gives it, for a message (UTF-8)
    std::string reason;  // Japanese
};

// How a zip is read: straight through its central directory where it is a
// plain one (the general reader taking the rest), or always by the general
// reader, the reference the direct reading is held to.
enum class ZipReading { Direct, General };

// One archive, opened once and read member by member. A plain zip is read
// through its central directory: any member at any time, by several
// threads at once (ReadsInAnyOrder). Every other archive is read by the
// general reader, where reading members in the archive's own order is a
// single pass and going back reopens it; not for two threads at once.
class TArchive {
public:
    // Reads the archive's table of members. Fails with a Japanese message
    // when the file cannot be opened or is no archive of ours.
    static Result<std::unique_ptr<TArchive>> Open(const std::filesystem::path& hostPath,
                                                  ZipReading zipReading = ZipReading::Direct);
    ~TArchive();
    TArchive(const TArchive&) = delete;
    TArchive& operator=(const TArchive&) = delete;

    // The regular files whose names a book can use, in the archive's order.
    // Folders, clutter, links and members with unusable names are left out;
    // of members whose names differ only in ASCII case the first is kept.
    const std::vector<ArchiveMember>& Members() const { return members_; }
    // The members left out for a reason the user should hear, in the
    // archive's order.
    const std::vector<SkippedMember>& Skipped() const { return skipped_; }

    // The member a path names ("scans\p001.jpg"), ASCII case ignored as for
    // folders on disk; "/" is taken as "\". nullptr when there is none.
    const ArchiveMember* Find(std::string_view cp932Path) const;

    // A member's bytes, whole. Refuses an encrypted member, one declaring
    // more than kMaxArchiveMemberBytes, and one whose data runs past what it
    // declared; a damaged member fails with a message. The archive stays
    // usable for other members after any failure.
    Result<std::string> Read(const ArchiveMember& member);
    // The first bytes of a member (all of it when it is shorter), inflating
    // no more than they need: a picture's header.
    Result<std::string> ReadHead(const ArchiveMember& member, std::size_t bytes);

    // The entry reached last (-1 before the first): reading a member before
    // it, or it again once read whole, starts from the top again.
    std::ptrdiff_t Position() const { return current_; }
    // The member can be read without starting from the top again: it lies
    // ahead, or only its head has been read.
    bool GoesOnTo(const ArchiveMember& member) const {
        const auto at = static_cast<std::ptrdiff_t>(member.position);
        return current_ < at || (current_ == at && begunOpen_);
    }
    // Members are read by seeking: in any order, and Read and ReadHead are
    // safe from several threads at once.
    bool ReadsInAnyOrder() const { return zip_ != nullptr; }

    const std::filesystem::path& HostPath() const { return hostPath_; }

private:
    explicit TArchive(std::filesystem::path hostPath);
    void ListZip();
    // Takes a listed file as a member, or records why it is skipped.
    void TakeMember(std::string_view utf8Name, ArchiveMember member);
    Result<std::string> ReadZipData(const ArchiveMember& member, std::optional<std::size_t> head) const;
    Status Reopen();
    Status SkipTo(std::size_t position);
    void Close();
    Result<std::string> ReadData(const ArchiveMember& member, std::optional<std::size_t> head);
    // Why reading a member's data failed; the reader is closed.
    Error Failed(const ArchiveMember& member);

    std::filesystem::path hostPath_;
    std::vector<ArchiveMember> members_;
    std::vector<SkippedMember> skipped_;
    // Each member's path with ASCII folded to lower case, to its index.
    std::unordered_map<std::string, std::size_t> byPath_;
    // Set for a zip read through its central directory; the general reader
    // is then never opened.
    std::unique_ptr<TZipFile> zip_;
    struct archive* reader_ = nullptr;
    std::unique_ptr<TArchiveFile> file_;
    // The entry whose header was read last, or none before the first.
    std::ptrdiff_t current_ = -1;
    // The reader has read some member's data since it was opened.
    bool dataRead_ = false;
    // The data of the current entry read so far, while it can go on: a
    // head asked for first, more of it after.
    std::string begun_;
    bool begunOpen_ = false;
    bool begunWhole_ = false;  // its data ended
};

}  // namespace folivo
