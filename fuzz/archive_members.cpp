// Archives as the programs read pages from them: the table of members, each
// member's name made a book path, and each member's bytes.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "core/archive/Archive.h"
#include "core/text/Cp932.h"
#include "fuzz/FuzzTarget.h"

namespace folivo::fuzz {

namespace {

// The input as a file: archives are read from files, by seeking.
class ScratchFile {
public:
    explicit ScratchFile(std::string_view data) {
        const char* folder = std::getenv("TMPDIR");
        path_ = std::filesystem::path(folder && *folder ? folder : "/tmp") /
                ("archive-members-" + std::to_string(getpid()) + ".cbz");
        std::ofstream(path_, std::ios::binary | std::ios::trunc).write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    ~ScratchFile() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The folders and the name of a member's path, split at separators that are
// whole characters (a second byte of a character can be "\\").
std::vector<std::string_view> Components(std::string_view path) {
    std::vector<std::string_view> components;
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); i += cp932::CharLength(path, i)) {
        if (path[i] != '\\') continue;
        components.push_back(path.substr(start, i - start));
        start = i + 1;
    }
    components.push_back(path.substr(start));
    return components;
}

// Members read per input: enough to go back and forth, few enough to keep
// each run short.
constexpr std::size_t kMembersRead = 8;
constexpr std::size_t kHeadRead = 100;

}  // namespace

void ArchiveMembers(std::string_view data) {
    ScratchFile file(data);
    Result<std::unique_ptr<TArchive>> opened = TArchive::Open(file.Path());
    if (!opened) {
        FUZZ_CHECK(!opened.error().message.empty());
        return;
    }
    TArchive& archive = **opened;
    const std::vector<ArchiveMember>& members = archive.Members();
    for (const ArchiveMember& member : members) {
        // A member's path can never leave the archive or start at a root.
        FUZZ_CHECK(!member.path.empty());
        FUZZ_CHECK(member.path.front() != '\\' && member.path.front() != '/');
        FUZZ_CHECK(!(member.path.size() >= 2 && member.path[1] == ':'));
        for (std::string_view component : Components(member.path)) FUZZ_CHECK(!component.empty() && component != "..");
        FUZZ_CHECK(cp932::ToUtf8(member.path).ok());
        const ArchiveMember* found = archive.Find(member.path);
        FUZZ_CHECK(found != nullptr && cp932::EqualsIgnoreAsciiCase(found->path, member.path));
    }

    // Forwards, then backwards: the same member gives the same answer
    // whichever way the archive was reached.
    std::map<std::size_t, Result<std::string>> first;
    const std::size_t count = std::min(members.size(), kMembersRead);
    for (std::size_t i = 0; i < count; ++i) {
        Result<std::string> bytes = archive.Read(members[i]);
        if (bytes) {
            FUZZ_CHECK(bytes->size() <= kMaxArchiveMemberBytes);
            FUZZ_CHECK(!members[i].sizeKnown || bytes->size() == members[i].size);
        } else {
            FUZZ_CHECK(!bytes.error().message.empty());
        }
        first.emplace(i, std::move(bytes));
    }
    for (std::size_t i = count; i-- > 0;) {
        Result<std::string> again = archive.Read(members[i]);
        const Result<std::string>& before = first.at(i);
        if (before && again) FUZZ_CHECK(*before == *again);
        // A picture's header: never more than asked, and the start of the
        // member wherever the whole of it reads.
        Result<std::string> head = archive.ReadHead(members[i], kHeadRead);
        if (head) FUZZ_CHECK(head->size() <= kHeadRead);
        if (head && before) FUZZ_CHECK(*head == before->substr(0, kHeadRead));
    }

    // A zip read through its directory gives what libarchive gives, where
    // both read a member at all.
    if (!archive.ReadsInAnyOrder()) return;
    Result<std::unique_ptr<TArchive>> general = TArchive::Open(file.Path(), ZipReading::General);
    if (!general) return;
    for (std::size_t i = 0; i < count; ++i) {
        // Only the first member of its name is found by it in either.
        const ArchiveMember* same = (*general)->Find(members[i].path);
        if (!same || !first.at(i) || archive.Find(members[i].path) != &members[i] || same->size != members[i].size)
            continue;
        Result<std::string> bytes = (*general)->Read(*same);
        if (bytes) FUZZ_CHECK(*bytes == *first.at(i));
    }
}

}  // namespace folivo::fuzz

FOLIVO_FUZZ_ENTRY(folivo::fuzz::ArchiveMembers)
