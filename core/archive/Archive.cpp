#include "core/archive/Archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>

#include "core/archive/ArchiveFile.h"
#include "core/archive/ArchiveNames.h"
#include "core/archive/Utf8Names.h"
#include "core/archive/ZipFile.h"
#include "core/fs/HostText.h"
#include "core/fs/SystemError.h"
#include "core/text/Cp932.h"

namespace folivo {
namespace {

constexpr std::size_t kReadBlock = 256 * 1024;
// Room for a whole page of most books at once.
constexpr std::size_t kFirstRead = 4 * 1024 * 1024;

std::string Where(const std::filesystem::path& archive, const ArchiveMember& member) {
    return DisplayPath(archive) + " の " + cp932::ToUtf8ForDisplay(member.path);
}

}  // namespace

TArchive::TArchive(std::filesystem::path hostPath) : hostPath_(std::move(hostPath)) {}

TArchive::~TArchive() { Close(); }

void TArchive::Close() {
    if (reader_) archive_read_free(reader_);
    reader_ = nullptr;
    file_.reset();
    current_ = -1;
    dataRead_ = false;
    begun_.clear();
    begunWhole_ = false;
    begunOpen_ = false;
}

Status TArchive::Reopen() {
    Close();
    reader_ = archive_read_new();
    if (!reader_) return Error{"メモリが足りません"};
    // Only the formats comics are kept in: a tar or a compressed stream
    // named ".cbz" is no archive of ours.
    archive_read_support_format_zip_seekable(reader_);
    archive_read_support_format_rar(reader_);
    archive_read_support_format_rar5(reader_);
    archive_read_support_format_7zip(reader_);
    // Zip and RAR names stored without a Unicode flag are in the code page
    // of the Windows that wrote them: ours.
    archive_read_set_options(reader_, "hdrcharset=CP932");
    errno = 0;
    file_ = std::make_unique<TArchiveFile>(kReadBlock);
    if (file_->Open(reader_, hostPath_) != ARCHIVE_OK) {
        const int err = archive_errno(reader_);
        Close();
        if (err == ENOENT || err == EACCES || err == EPERM || err == EIO || err == EISDIR)
            return Error{"書庫を開けません: " + DisplayPath(hostPath_) + " (" + SystemErrorReason(err) + ")"};
        return Error{"書庫として読めません: " + DisplayPath(hostPath_)};
    }
    return {};
}

void TArchive::TakeMember(std::string_view utf8Name, ArchiveMember member) {
    if (IsClutterName(utf8Name)) return;
    std::string shown = ShownMemberName(utf8Name);
    Result<std::string> path = MemberPathFromUtf8(utf8Name);
    if (!path) {
        skipped_.push_back({std::move(shown), path.error().message});
        return;
    }
    member.path = std::move(path).value();
    // Two members whose names differ only in case are one file to the
    // Windows that reads the book: a row can name only the first.
    auto [at, fresh] = byPath_.try_emplace(cp932::AsciiLower(member.path), members_.size());
    if (!fresh) {
        skipped_.push_back({std::move(shown), "同じ名前（大文字と小文字の違いだけ）のファイルが前にあります"});
        return;
    }
    members_.push_back(std::move(member));
}

void TArchive::ListZip() {
    const std::vector<ZipEntry>& entries = zip_->Entries();
    for (std::size_t position = 0; position < entries.size(); ++position) {
        const ZipEntry& entry = entries[position];
        if (entry.folder || IsClutterName(entry.utf8Name)) continue;
        const std::string shown = entry.utf8Name.empty() ? "（名前を読めないファイル）" : ShownMemberName(entry.utf8Name);
        if (!entry.regular) {
            skipped_.push_back({shown, "通常のファイルではありません（リンクや装置）"});
            continue;
        }
        if (entry.placement == ZipPlacement::PastDirectory) {
            skipped_.push_back({shown, "書庫の表が示すデータの位置が壊れています"});
            continue;
        }
        if (entry.placement == ZipPlacement::Overlapping) {
            skipped_.push_back({shown, "ほかのファイルとデータが重なっています（書庫爆弾の形です）"});
            continue;
        }
        if (entry.utf8Name.empty()) {
            skipped_.push_back({shown, "名前を読めません（Shift_JIS でも UTF-8 でもありません）"});
            continue;
        }
        ArchiveMember member;
        member.size = entry.size;
        member.sizeKnown = true;
        member.encrypted = entry.encrypted;
        member.position = position;
        TakeMember(entry.utf8Name, std::move(member));
    }
}

Result<std::unique_ptr<TArchive>> TArchive::Open(const std::filesystem::path& hostPath, ZipReading zipReading) {
    std::unique_ptr<TArchive> archive(new TArchive(hostPath));
    if (zipReading == ZipReading::Direct) {
        archive->zip_ = TZipFile::Open(hostPath);
        if (archive->zip_) {
            archive->ListZip();
            return archive;
        }
    }
    Utf8Names utf8;
    if (Status opened = archive->Reopen(); !opened) return opened.error();

    for (std::size_t position = 0;; ++position) {
        struct archive_entry* entry = nullptr;
        const int read = archive_read_next_header(archive->reader_, &entry);
        if (read == ARCHIVE_EOF) break;
        if (read < ARCHIVE_WARN) {
            // A damaged table: the members before the damage can still be
            // read, but an archive with none is no archive at all.
            archive->Close();
            if (position == 0) return Error{"書庫として読めません: " + DisplayPath(hostPath)};
            archive->skipped_.push_back({DisplayPath(hostPath), "書庫の表が途中で壊れているため、" +
                                                                   std::to_string(position) + " 個目より後のファイルを読めません"});
            break;
        }
        archive->current_ = static_cast<std::ptrdiff_t>(position);
        const char* name = archive_entry_pathname_utf8(entry);
        if (!name) name = archive_entry_pathname(entry);
        const auto type = archive_entry_filetype(entry);
        if (type == AE_IFDIR || (name && IsClutterName(name))) continue;
        if (!name) {
            archive->skipped_.push_back({"（名前を読めないファイル）", "名前を読めません（Shift_JIS でも UTF-8 でもありません）"});
            continue;
        }
        if (type != AE_IFREG) {
            archive->skipped_.push_back({ShownMemberName(name), "通常のファイルではありません（リンクや装置）"});
            continue;
        }

        ArchiveMember member;
        member.sizeKnown = archive_entry_size_is_set(entry) != 0;
        member.size = member.sizeKnown ? static_cast<std::uint64_t>(std::max<la_int64_t>(0, archive_entry_size(entry))) : 0;
        member.encrypted = archive_entry_is_encrypted(entry) != 0;
        member.position = position;
        archive->TakeMember(name, std::move(member));
    }
    return archive;
}

const ArchiveMember* TArchive::Find(std::string_view cp932Path) const {
    // No second byte of a code page 932 character is "/", so every "/" is
    // a separator.
    std::string wanted = cp932::AsciiLower(cp932Path);
    std::replace(wanted.begin(), wanted.end(), '/', '\\');
    const auto found = byPath_.find(wanted);
    return found == byPath_.end() ? nullptr : &members_[found->second];
}

Status TArchive::SkipTo(std::size_t position) {
    const auto target = static_cast<std::ptrdiff_t>(position);
    // A member's data can be read once: one at or before the place reached
    // means starting again from the top. Going forward, a reader that has
    // read data walks the data of every member it passes (the 7z reader
    // inflates them all), while a fresh reader seeks over whatever is not
    // packed with the target: so a fresh one is taken whenever the walk
    // would pass more members than the reader has come. Where everything is
    // packed as one (a solid archive) that costs at most twice the walk.
    const std::ptrdiff_t passed = target - current_ - 1;
    const bool back = current_ >= target;
    if (!reader_ || back || (dataRead_ && passed > current_ + 1))
        if (Status opened = Reopen(); !opened) return opened;
    while (current_ < target) {
        struct archive_entry* entry = nullptr;
        const int read = archive_read_next_header(reader_, &entry);
        if (read < ARCHIVE_WARN || read == ARCHIVE_EOF) {
            Close();
            return Error{"書庫が壊れています: " + DisplayPath(hostPath_)};
        }
        ++current_;
        begun_.clear();
        begunWhole_ = false;
        begunOpen_ = false;
    }
    return {};
}

Error TArchive::Failed(const ArchiveMember& member) {
    const bool encrypted = archive_read_has_encrypted_entries(reader_) > 0;
    Close();
    if (encrypted) return Error{"暗号化されているため読めません: " + Where(hostPath_, member)};
    return Error{"書庫の中のファイルが壊れています: " + Where(hostPath_, member)};
}

Result<std::string> TArchive::Read(const ArchiveMember& member) { return ReadData(member, std::nullopt); }

Result<std::string> TArchive::ReadHead(const ArchiveMember& member, std::size_t bytes) { return ReadData(member, bytes); }

Result<std::string> TArchive::ReadZipData(const ArchiveMember& member, std::optional<std::size_t> head) const {
    const ZipEntry& entry = zip_->Entries()[member.position];
    std::string bytes;
    const ZipFault fault = head ? zip_->ReadHead(entry, *head, bytes) : zip_->Read(entry, bytes);
    switch (fault) {
        case ZipFault::None:
            return bytes;
        case ZipFault::LargerThanDeclared:
            return Error{"書庫の中のファイルが宣言より大きく展開されます: " + Where(hostPath_, member)};
        case ZipFault::Damaged:
            break;
    }
    return Error{"書庫の中のファイルが壊れています: " + Where(hostPath_, member)};
}

Result<std::string> TArchive::ReadData(const ArchiveMember& member, std::optional<std::size_t> head) {
    if (member.encrypted) return Error{"暗号化されているため読めません: " + Where(hostPath_, member)};
    if (member.size > kMaxArchiveMemberBytes)
        return Error{"書庫の中のファイルが大きすぎます: " + Where(hostPath_, member)};
    if (zip_) return ReadZipData(member, head);

    Utf8Names utf8;
    // A member whose head was read goes on from where that read stopped: a
    // picture's size looked for in 4 KB and then in 64 KB never sends the
    // reader back to the top of a solid archive.
    const bool goesOn = reader_ && begunOpen_ && current_ == static_cast<std::ptrdiff_t>(member.position);
    if (!goesOn) {
        if (Status reached = SkipTo(member.position); !reached) return reached.error();
        begunOpen_ = true;
    }
    dataRead_ = true;

    // Inflating stops the moment the data passes what the member declared
    // (or the limit, where it declares nothing): a bomb never fills memory.
    // The data goes straight into the result, which grows only as data
    // comes, since a declared size may be a lie: a page is large, and a
    // second copy of each costs a load a part of what inflating it does.
    const std::uint64_t bound = member.sizeKnown ? member.size : kMaxArchiveMemberBytes;
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(head.value_or(bound), bound));
    std::string& bytes = begun_;
    std::size_t filled = bytes.size();
    while (!begunWhole_ && filled < wanted) {
        if (filled == bytes.size()) bytes.resize(std::min(wanted, std::max(filled * 2, kFirstRead)));
        const la_ssize_t got = archive_read_data(reader_, bytes.data() + filled, bytes.size() - filled);
        if (got == 0) begunWhole_ = true;
        if (got < 0) return Failed(member);
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    // Stopped at the bound rather than at the head asked for: one byte more
    // tells a member that runs past it.
    if (!begunWhole_ && filled == wanted && (!head || wanted < *head)) {
        char past = 0;
        const la_ssize_t more = archive_read_data(reader_, &past, 1);
        if (more < 0) return Failed(member);
        if (more > 0) {
            Close();
            return Error{member.sizeKnown ? "書庫の中のファイルが宣言より大きく展開されます: " + Where(hostPath_, member)
                                          : "書庫の中のファイルが大きすぎます: " + Where(hostPath_, member)};
        }
        begunWhole_ = true;
    }
    if (head) return bytes.substr(0, std::min(*head, bytes.size()));
    if (member.sizeKnown && bytes.size() != member.size) {
        Close();
        return Error{"書庫の中のファイルが壊れています: " + Where(hostPath_, member)};
    }
    // Handed over whole: its data is gone from the reader.
    std::string whole = std::move(bytes);
    begun_.clear();
    begunOpen_ = false;
    return whole;
}

}  // namespace folivo
