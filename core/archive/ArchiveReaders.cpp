#include "core/archive/ArchiveReaders.h"

#include <optional>

namespace folivo {

TArchiveReaders::TArchiveReaders(std::unique_ptr<TArchive> first) : table_(first.get()) {
    readers_.push_back(std::move(first));
    busy_.push_back(false);
    heading_.push_back(-1);
}

Result<std::shared_ptr<TArchiveReaders>> TArchiveReaders::Open(const std::filesystem::path& hostPath) {
    Result<std::unique_ptr<TArchive>> first = TArchive::Open(hostPath);
    if (!first) return first.error();
    return std::shared_ptr<TArchiveReaders>(new TArchiveReaders(std::move(first).value()));
}

std::size_t TArchiveReaders::TakeReaderFor(const ArchiveMember& member) {
    const auto target = static_cast<std::ptrdiff_t>(member.position);
    std::unique_lock lock(mutex_);
    for (;;) {
        // The idle reader furthest along that has not yet passed the member.
        std::optional<std::size_t> before, any;
        bool busyJustBefore = false;
        for (std::size_t i = 0; i < readers_.size(); ++i) {
            if (busy_[i]) {
                // Where it is going: its own place changes as it reads.
                const std::ptrdiff_t to = heading_[i];
                busyJustBefore = busyJustBefore || (to < target && target - to <= static_cast<std::ptrdiff_t>(kMaxReaders));
                continue;
            }
            const std::ptrdiff_t at = readers_[i]->Position();
            any = i;
            if (readers_[i]->GoesOnTo(member) && (!before || at > readers_[*before]->Position())) before = i;
        }
        if (before) {
            busy_[*before] = true;
            heading_[*before] = target;
            return *before;
        }
        // A reader a few members before this one is about to reach it:
        // waiting for it costs those members, while a reader of its own
        // would inflate everything packed before it (in a solid archive,
        // the whole archive up to here).
        if (busyJustBefore) {
            idle_.wait(lock);
            continue;
        }
        // Else a reader of its own rather than one sent back to the top,
        // opened without the lock so that the others go on reading.
        if (!openFailed_ && readers_.size() + opening_ < kMaxReaders) {
            ++opening_;
            lock.unlock();
            Result<std::unique_ptr<TArchive>> opened = TArchive::Open(table_->HostPath());
            lock.lock();
            --opening_;
            if (opened) {
                readers_.push_back(std::move(opened).value());
                busy_.push_back(true);
                heading_.push_back(target);
                return readers_.size() - 1;
            }
            openFailed_ = true;  // the file has gone: the readers open already go on
            continue;
        }
        if (any) {
            busy_[*any] = true;
            heading_[*any] = target;
            return *any;
        }
        idle_.wait(lock);
    }
}

void TArchiveReaders::GiveBack(std::size_t reader) {
    {
        std::lock_guard lock(mutex_);
        busy_[reader] = false;
    }
    // Every waiter looks again: each waits for a reader of its own choice.
    idle_.notify_all();
}

template <typename ReadOne>
Result<std::string> TArchiveReaders::WithReader(const ArchiveMember& member, ReadOne read) {
    // A zip read through its directory serves every decoder at once.
    if (table_->ReadsInAnyOrder()) return read(*table_);
    const std::size_t reader = TakeReaderFor(member);
    TArchive* archive;
    {
        std::lock_guard lock(mutex_);
        archive = readers_[reader].get();
    }
    Result<std::string> bytes = read(*archive);
    GiveBack(reader);
    return bytes;
}

Result<std::string> TArchiveReaders::Read(const ArchiveMember& member) {
    return WithReader(member, [&](TArchive& archive) { return archive.Read(member); });
}

Result<std::string> TArchiveReaders::ReadHead(const ArchiveMember& member, std::size_t bytes) {
    return WithReader(member, [&](TArchive& archive) { return archive.ReadHead(member, bytes); });
}

}  // namespace folivo
