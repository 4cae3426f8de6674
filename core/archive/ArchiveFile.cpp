/*
 * Feeds libarchive from a file descriptor through read, seek and skip callbacks, which each look
 * first at one process-wide flag. Open hands the reader this object as callback data, and
 * libarchive then calls back from inside its own functions. Nothing here clears the flag once it
 * is set, so a later callback gives up, while a read already under way finishes.
 */
#include "core/archive/ArchiveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace folivo {
namespace {

// Relaxed order is enough: the flag publishes no other data, and a thread that sees it late only
// reads another block.
std::atomic<bool> readsEnded{false};

}  // namespace

void EndArchiveReads() { readsEnded.store(true, std::memory_order_relaxed); }

bool ArchiveReadsEnded() { return readsEnded.load(std::memory_order_relaxed); }

TArchiveFile::~TArchiveFile() {
    if (fd_ >= 0) ::close(fd_);
}

int TArchiveFile::Open(struct archive* reader, const std::filesystem::path& hostPath) {
    fd_ = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        archive_set_error(reader, errno, "open failed");
        return ARCHIVE_FATAL;
    }
    // The reader keeps this bare pointer, so the object must stay at its address while the reader
    // is open.
    archive_read_set_callback_data(reader, this);
    archive_read_set_read_callback(reader, ReadBlock);
    archive_read_set_seek_callback(reader, SeekTo);
    archive_read_set_skip_callback(reader, SkipOver);
    return archive_read_open1(reader);
}

la_ssize_t TArchiveFile::ReadBlock(struct archive* reader, void* data, const void** buffer) {
    auto* file = static_cast<TArchiveFile*>(data);
    if (ArchiveReadsEnded()) {
        archive_set_error(reader, ECANCELED, "reading ended");
        return -1;
    }
    for (;;) {
        const ssize_t got = ::read(file->fd_, file->block_.data(), file->block_.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) archive_set_error(reader, errno, "read failed");
        *buffer = file->block_.data();
        // Zero is the end of the file to libarchive. The block is reused by the next call.
        return got;
    }
}

la_int64_t TArchiveFile::SeekTo(struct archive*, void* data, la_int64_t offset, int whence) {
    auto* file = static_cast<TArchiveFile*>(data);
    if (ArchiveReadsEnded()) return ARCHIVE_FATAL;
    const off_t at = ::lseek(file->fd_, static_cast<off_t>(offset), whence);
    return at < 0 ? ARCHIVE_FATAL : static_cast<la_int64_t>(at);
}

la_int64_t TArchiveFile::SkipOver(struct archive*, void* data, la_int64_t request) {
    auto* file = static_cast<TArchiveFile*>(data);
    // Nothing skipped: libarchive then reads its way over.
    if (ArchiveReadsEnded() || ::lseek(file->fd_, static_cast<off_t>(request), SEEK_CUR) < 0) return 0;
    return request;
}

}  // namespace folivo
