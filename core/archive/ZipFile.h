#pragma once

// A zip read straight through its central directory: every member's place
// in the file is known from the start, so any member is read by seeking to
// it, from several threads at once, and a member's first bytes cost no more
// than those bytes. Only the plain zips comics are kept in are taken (one
// disk, no zip64, members stored or deflated); anything else is left to the
// general archive reader.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace folivo {

// Where a member's data lies, as its directory record tells it.
enum class ZipPlacement {
    Fine,
    PastDirectory,  // runs past the start of the directory
    Overlapping,    // shares bytes with another member's data
};

struct ZipEntry {
    std::string utf8Name;  // as stored, made UTF-8; empty when it cannot be
    bool regular = false;  // a file, not a folder or a link
    bool folder = false;
    ZipPlacement placement = ZipPlacement::Fine;
    bool encrypted = false;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t packedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t headerOffset = 0;  // of its local header
};

enum class ZipFault { None, Damaged, LargerThanDeclared };

class TZipFile {
public:
    // Null when the file is no zip this reader takes; the general reader
    // then decides what it is and says why it cannot be read.
    static std::unique_ptr<TZipFile> Open(const std::filesystem::path& hostPath);
    ~TZipFile();
    TZipFile(const TZipFile&) = delete;
    TZipFile& operator=(const TZipFile&) = delete;

    // The entries in the order of their data in the file.
    const std::vector<ZipEntry>& Entries() const { return entries_; }

    // A member's bytes, whole, checked against its declared size and CRC.
    // The caller has refused encrypted members and sizes past its limit.
    // Safe from several threads at once.
    ZipFault Read(const ZipEntry& entry, std::string& bytes) const;
    // Its first bytes, fewer only where the member is shorter; no more is
    // inflated than they need.
    ZipFault ReadHead(const ZipEntry& entry, std::size_t wanted, std::string& bytes) const;

private:
    TZipFile(int fd, std::uint64_t fileSize) : fd_(fd), fileSize_(fileSize) {}
    bool ReadDirectory();
    void MarkOverlaps();
    bool ReadAt(std::uint64_t offset, char* into, std::size_t bytes) const;
    // Where the member's data starts, past its local header; 0 when the
    // header is damaged or the data would run past the end of the file.
    std::uint64_t DataOffset(const ZipEntry& entry) const;

    const int fd_;
    const std::uint64_t fileSize_;
    std::vector<ZipEntry> entries_;
};

}  // namespace folivo
