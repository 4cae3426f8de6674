#pragma once

// The file under the general archive reader, read through callbacks of our
// own so that a program that is quitting can end every read at once: each
// block asked for after EndArchiveReads fails, and libarchive gives up the
// member it was inflating (or skipping through) within one block.

#include <archive.h>

#include <filesystem>
#include <string>

namespace folivo {

// Every archive read of this process fails from now on. For a program that
// is quitting: its decoding threads then let go within one block.
void EndArchiveReads();
bool ArchiveReadsEnded();

// The file a reader reads, blocks of blockBytes at a time. Outlives the
// reader: free the reader first.
class TArchiveFile {
public:
    TArchiveFile(std::size_t blockBytes) : block_(blockBytes, '\0') {}
    ~TArchiveFile();
    TArchiveFile(const TArchiveFile&) = delete;
    TArchiveFile& operator=(const TArchiveFile&) = delete;

    // Opens the file and the reader on it: ARCHIVE_OK, or the failure with
    // the reader's errno set.
    int Open(struct archive* reader, const std::filesystem::path& hostPath);

private:
    static la_ssize_t ReadBlock(struct archive* reader, void* data, const void** buffer);
    static la_int64_t SeekTo(struct archive* reader, void* data, la_int64_t offset, int whence);
    static la_int64_t SkipOver(struct archive* reader, void* data, la_int64_t request);

    int fd_ = -1;
    std::string block_;
};

}  // namespace folivo
