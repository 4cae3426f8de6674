#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/archive/Archive.h"
#include "core/text/Result.h"

namespace folivo {

// One archive of a load, read by the page decoders of the load at once.
// A zip read through its directory is one TArchive for all of them.
// Otherwise each reader is a TArchive of its own, and a member is read by the idle
// reader already nearest before it, or after the busy reader a few members
// before it: pages asked for in order, by decoders taking turns, never send
// a reader back to the top of the archive, nor open one that would inflate
// a solid archive from its start.
class TArchiveReaders {
public:
    static Result<std::shared_ptr<TArchiveReaders>> Open(const std::filesystem::path& hostPath);

    // As TArchive::Find; the members live as long as this object.
    const ArchiveMember* Find(std::string_view cp932Path) const { return table_->Find(cp932Path); }
    const std::vector<ArchiveMember>& Members() const { return table_->Members(); }
    const std::vector<SkippedMember>& Skipped() const { return table_->Skipped(); }
    bool ReadsInAnyOrder() const { return table_->ReadsInAnyOrder(); }

    Result<std::string> Read(const ArchiveMember& member);
    Result<std::string> ReadHead(const ArchiveMember& member, std::size_t bytes);

    // The most readers one archive gets: one a decoding thread, and more
    // only where a load has more threads than this.
    static constexpr std::size_t kMaxReaders = 4;

private:
    explicit TArchiveReaders(std::unique_ptr<TArchive> first);
    std::size_t TakeReaderFor(const ArchiveMember& member);
    void GiveBack(std::size_t reader);
    template <typename ReadOne>
    Result<std::string> WithReader(const ArchiveMember& member, ReadOne read);

    // The first reader's table of members is the one Find answers from;
    // the other readers share it by position. Never changed after Open.
    TArchive* const table_;
    std::mutex mutex_;
    std::condition_variable idle_;
    // Every reader opened, kept until the end.
    std::vector<std::unique_ptr<TArchive>> readers_;
    std::vector<bool> busy_;
    // The member each busy reader was taken for.
    std::vector<std::ptrdiff_t> heading_;
    std::size_t opening_ = 0;
    bool openFailed_ = false;
};

}  // namespace folivo
