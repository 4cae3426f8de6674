/*
 * Reads plain zips by seeking, and declines the unusual ones so that another reader can take them.
 * Open checks the end record, loads the central directory into entries sorted by file position,
 * and marks those whose data cannot be where they claim. Read and ReadHead then find an entry's
 * data through its local header and copy or inflate it. They change nothing in the object and read
 * at explicit offsets, so threads can share it. Neither looks at an entry's placement or encrypted
 * flag: the caller must turn such entries away first.
 */
#include "core/archive/ZipFile.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "core/text/Cp932.h"

namespace folivo {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::size_t kEndBytes = 22;
constexpr std::size_t kCentralBytes = 46;
constexpr std::size_t kLocalBytes = 30;
constexpr std::size_t kLongestComment = 0xFFFF;
// A central directory larger than this belongs to no book; the general
// reader can have it.
constexpr std::uint64_t kLargestDirectory = 64ull << 20;

constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagStrongEncryption = 0x0040;
constexpr std::uint16_t kFlagUtf8Name = 0x0800;
constexpr std::uint16_t kUnicodePathExtra = 0x7075;
constexpr std::uint16_t kMadeOnUnix = 3;
constexpr std::uint16_t kMadeOnDos = 0;
constexpr std::uint32_t kDosFolder = 0x10;
constexpr std::uint32_t kTypeMask = 0170000;
constexpr std::uint32_t kTypeFile = 0100000;
constexpr std::uint32_t kTypeFolder = 0040000;
// Deflate cannot grow its data by more than about 1032 times; a member that
// declares more than that of its packed bytes lies, and is refused before
// room for it is taken.
constexpr std::uint64_t kMostInflation = 1032;
// Packed bytes read at a time while inflating a head.
constexpr std::size_t kHeadChunk = 16 * 1024;

// Going through unsigned char keeps bytes from 0x80 up from turning negative, and reading by bytes
// needs no alignment. 2C 01 gives 0x012C, 300.
std::uint16_t Le16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}
// Each byte is widened before its shift, as a top byte of 0x80 or more moved up by 24 would not
// fit a signed int.
std::uint32_t Le32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// The Info-ZIP field some Windows tools add beside a name kept in the code
// page: its UTF-8 form, valid while the CRC still matches the name it was
// made for.
std::string UnicodePathOf(std::string_view extra, std::string_view storedName) {
    // Each extra field is a two-byte id, a two-byte length and that many bytes. A length running
    // past the end stops the walk, and the name is then settled without this field.
    while (extra.size() >= 4) {
        const std::uint16_t id = Le16(extra.data());
        const std::size_t length = Le16(extra.data() + 2);
        if (length > extra.size() - 4) break;
        const std::string_view field = extra.substr(4, length);
        extra.remove_prefix(4 + length);
        // The field holds a version byte, which must be 1, four bytes of CRC and then the name,
        // hence the least size of 5.
        if (id != kUnicodePathExtra || field.size() < 5 || field[0] != 1) continue;
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(storedName.data()), static_cast<uInt>(storedName.size())));
        if (crc == Le32(field.data() + 1)) return std::string(field.substr(5));
    }
    return {};
}

// The flag wins over the extra field, and that over the code page. The flagged name is taken
// unchecked, so it may still not be valid UTF-8. An empty result means the name could not be
// converted.
std::string Utf8NameOf(std::string_view stored, std::string_view extra, std::uint16_t flags) {
    if (flags & kFlagUtf8Name) return std::string(stored);
    if (std::string unicode = UnicodePathOf(extra, stored); !unicode.empty()) return unicode;
    // Without either, the name is in the code page of the Windows that
    // wrote it: ours.
    Result<std::string> utf8 = cp932::ToUtf8(stored);
    return utf8 ? std::move(utf8).value() : std::string();
}

// The high byte of madeBy is the system whose attributes these are: 0x031E is Unix, whose mode
// sits in the upper 16 bits. A trailing separator marks a folder whatever the attributes say.
bool IsFolder(std::uint16_t madeBy, std::uint32_t attributes, std::string_view name) {
    if (!name.empty() && (name.back() == '/' || name.back() == '\\')) return true;
    const unsigned system = madeBy >> 8;
    if (system == kMadeOnUnix) return ((attributes >> 16) & kTypeMask) == kTypeFolder;
    if (system == kMadeOnDos) return (attributes & kDosFolder) != 0;
    return false;
}

// Not simply the opposite of IsFolder: a Unix symbolic link is neither. A type of 0 means that no
// file type was recorded, and counts as a file.
bool IsRegular(std::uint16_t madeBy, std::uint32_t attributes, std::string_view name) {
    if (!name.empty() && (name.back() == '/' || name.back() == '\\')) return false;
    const unsigned system = madeBy >> 8;
    if (system == kMadeOnUnix) {
        const std::uint32_t type = (attributes >> 16) & kTypeMask;
        return type == 0 || type == kTypeFile;
    }
    if (system == kMadeOnDos) return (attributes & kDosFolder) == 0;
    return true;
}

struct FreeDecompressor {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// A decompressor holds working state and cannot serve two threads at once. One for each thread
// avoids both a lock and an allocation for every member.
libdeflate_decompressor* ThreadDecompressor() {
    thread_local std::unique_ptr<libdeflate_decompressor, FreeDecompressor> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}

bool CrcMatches(const ZipEntry& entry, const std::string& bytes) {
    return libdeflate_crc32(0, bytes.data(), bytes.size()) == entry.crc;
}

}  // namespace

std::unique_ptr<TZipFile> TZipFile::Open(const std::filesystem::path& hostPath) {
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // From here the object owns the descriptor, and its destructor closes it when the directory is
    // declined.
    std::unique_ptr<TZipFile> zip(new TZipFile(fd, static_cast<std::uint64_t>(status.st_size)));
    if (!zip->ReadDirectory()) return nullptr;
    return zip;
}

TZipFile::~TZipFile() { ::close(fd_); }

// Fills the whole range or fails. The bounds are tested by subtraction so that a huge offset
// cannot wrap round, and pread leaves the descriptor's shared position alone, which is what lets
// threads read together. A read of nothing means the file has shrunk since it was opened.
bool TZipFile::ReadAt(std::uint64_t offset, char* into, std::size_t bytes) const {
    if (offset > fileSize_ || bytes > fileSize_ - offset) return false;
    while (bytes > 0) {
        const ssize_t got = ::pread(fd_, into, bytes, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        into += got;
        bytes -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

bool TZipFile::ReadDirectory() {
    // The end record sits in the last 22 bytes, or before a comment.
    const std::size_t tailBytes = static_cast<std::size_t>(std::min<std::uint64_t>(fileSize_, kEndBytes + kLongestComment));
    if (tailBytes < kEndBytes) return false;
    const std::uint64_t tailStart = fileSize_ - tailBytes;
    std::string tail(tailBytes, '\0');
    if (!ReadAt(tailStart, tail.data(), tail.size())) return false;
    // Starts one past the last possible place because the loop steps down first: a tail of 100
    // bytes gives 79, so 78 is tried first. Going backwards finds the last record, and its comment
    // must fit in what follows, which rules out most chance matches inside a comment.
    std::size_t end = tailBytes - kEndBytes + 1;
    do {
        --end;
        if (Le32(tail.data() + end) == kEndSignature && end + kEndBytes + Le16(tail.data() + end + 20) <= tailBytes) break;
    } while (end > 0);
    // The loop can also run down to 0 without a match.
    if (Le32(tail.data() + end) != kEndSignature) return false;

    const char* record = tail.data() + end;
    const std::uint64_t endOffset = tailStart + end;
    const std::uint16_t disk = Le16(record + 4), directoryDisk = Le16(record + 6);
    const std::uint16_t onDisk = Le16(record + 8), count = Le16(record + 10);
    const std::uint32_t directorySize = Le32(record + 12), directoryOffset = Le32(record + 16);
    // Spanned archives, zip64, and data before the zip (a self-extractor)
    // are the general reader's.
    if (disk != 0 || directoryDisk != 0 || onDisk != count || count == 0xFFFF) return false;
    // A zip of nothing is no archive of ours; the general reader says so.
    if (count == 0) return false;
    // All ones in these fields means the real value is in a zip64 record.
    if (directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) return false;
    // The directory must end exactly where the end record starts. With 1000 bytes put in front of
    // a zip, an offset of 5000 and a size of 200 give 5200 while the record lies at 6200, so the
    // stored offsets cannot be used as they are.
    if (static_cast<std::uint64_t>(directoryOffset) + directorySize != endOffset) return false;
    if (end >= 20 && Le32(record - 20) == kZip64LocatorSignature) return false;
    if (directorySize > kLargestDirectory) return false;

    std::string directory(directorySize, '\0');
    if (!ReadAt(directoryOffset, directory.data(), directory.size())) return false;
    std::string_view rest(directory);
    entries_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (rest.size() < kCentralBytes || Le32(rest.data()) != kCentralSignature) return false;
        const char* h = rest.data();
        const std::size_t nameLength = Le16(h + 28), extraLength = Le16(h + 30), commentLength = Le16(h + 32);
        // The fixed part was checked just above, so the subtraction cannot wrap, and three 16-bit
        // lengths cannot overflow their sum.
        if (rest.size() - kCentralBytes < nameLength + extraLength + commentLength) return false;
        const std::string_view name = rest.substr(kCentralBytes, nameLength);
        const std::string_view extra = rest.substr(kCentralBytes + nameLength, extraLength);
        rest.remove_prefix(kCentralBytes + nameLength + extraLength + commentLength);

        ZipEntry entry;
        const std::uint16_t flags = Le16(h + 8);
        entry.method = Le16(h + 10);
        entry.crc = Le32(h + 16);
        const std::uint32_t packed = Le32(h + 20), size = Le32(h + 24), offset = Le32(h + 42);
        if (packed == 0xFFFFFFFF || size == 0xFFFFFFFF || offset == 0xFFFFFFFF || Le16(h + 34) != 0) return false;
        entry.packedSize = packed;
        entry.size = size;
        entry.headerOffset = offset;
        entry.encrypted = (flags & (kFlagEncrypted | kFlagStrongEncryption)) != 0;
        entry.regular = IsRegular(Le16(h + 4), Le32(h + 38), name);
        entry.folder = IsFolder(Le16(h + 4), Le32(h + 38), name);
        entry.utf8Name = Utf8NameOf(name, extra, flags);
        // One readable member packed by another method declines the whole zip, so that a single
        // reader serves all its members. Encrypted members and those that are not regular files do
        // not count.
        if (entry.regular && !entry.encrypted && entry.method != kStored && entry.method != kDeflated) return false;
        // Data that cannot lie between its header and the directory: that
        // member alone is damaged, the others still read.
        if (entry.headerOffset + kLocalBytes + entry.packedSize > directoryOffset)
            entry.placement = ZipPlacement::PastDirectory;
        entries_.push_back(std::move(entry));
    }
    // MarkOverlaps depends on this order. Entries with the same offset keep their directory order.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const ZipEntry& a, const ZipEntry& b) { return a.headerOffset < b.headerOffset; });
    MarkOverlaps();
    return true;
}

// Members whose data share bytes are how a small zip claims gigabytes (one
// deflated run named a hundred times): every member of such a share is
// refused, never inflated. Each member's data takes at least its local
// header and its packed bytes.
void TZipFile::MarkOverlaps() {
    std::uint64_t reach = 0;
    std::size_t reacher = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        ZipEntry& entry = entries_[i];
        // Its claimed end is not believable, and counting it would mark good members after it as
        // overlapping.
        if (entry.placement == ZipPlacement::PastDirectory) continue;
        // Only the entry reaching furthest so far needs comparing. With A at 0 holding 100 packed
        // bytes, reach is 130; B at 50 marks itself and A, and if B ends at 90 reach stays 130, so
        // C at 120 is still caught against A.
        if (i > 0 && entry.headerOffset < reach) {
            entry.placement = ZipPlacement::Overlapping;
            entries_[reacher].placement = ZipPlacement::Overlapping;
        }
        const std::uint64_t end = entry.headerOffset + kLocalBytes + entry.packedSize;
        if (end > reach) {
            reach = end;
            reacher = i;
        }
    }
}

// Returns 0 for failure, which no real data offset can be, as a local header comes before it. The
// name and extra lengths are taken from the local header because its extra field may differ from
// the directory's: a header at 1000 with a name of 8 and an extra of 28 puts the data at 1066.
std::uint64_t TZipFile::DataOffset(const ZipEntry& entry) const {
    char header[kLocalBytes];
    if (!ReadAt(entry.headerOffset, header, sizeof header) || Le32(header) != kLocalSignature) return 0;
    const std::uint64_t data = entry.headerOffset + kLocalBytes + Le16(header + 26) + Le16(header + 28);
    if (data > fileSize_ || entry.packedSize > fileSize_ - data) return 0;
    return data;
}

// The bytes are good only when the result is None; after a fault the string may hold part of the
// data or zeros.
ZipFault TZipFile::Read(const ZipEntry& entry, std::string& bytes) const {
    bytes.clear();
    const std::uint64_t data = DataOffset(entry);
    if (data == 0) return ZipFault::Damaged;
    if (entry.method == kStored) {
        if (entry.packedSize != entry.size) return ZipFault::Damaged;
        bytes.resize(entry.size);
        if (!ReadAt(data, bytes.data(), bytes.size())) return ZipFault::Damaged;
    } else {
        // Ten packed bytes may declare up to 10 * 1032 + 1032 = 11352. This runs before either
        // buffer is allocated.
        if (entry.size > entry.packedSize * kMostInflation + kMostInflation) return ZipFault::Damaged;
        const auto packed = std::make_unique_for_overwrite<char[]>(entry.packedSize);
        if (!ReadAt(data, packed.get(), entry.packedSize)) return ZipFault::Damaged;
        bytes.resize(entry.size);
        std::size_t inflated = 0;
        const libdeflate_result result = libdeflate_deflate_decompress(
            ThreadDecompressor(), packed.get(), entry.packedSize, bytes.data(), bytes.size(), &inflated);
        // The buffer is exactly the declared size, so running out of room means the stream holds
        // more than was declared.
        if (result == LIBDEFLATE_INSUFFICIENT_SPACE) return ZipFault::LargerThanDeclared;
        // Because the inflated count is asked for, libdeflate reports success for a short result
        // too, and the length has to be compared here.
        if (result != LIBDEFLATE_SUCCESS || inflated != bytes.size()) return ZipFault::Damaged;
    }
    return CrcMatches(entry, bytes) ? ZipFault::None : ZipFault::Damaged;
}

// A head as long as the member goes through Read and has its CRC checked. A shorter one cannot be
// checked, since the CRC covers the whole member.
ZipFault TZipFile::ReadHead(const ZipEntry& entry, std::size_t wanted, std::string& bytes) const {
    if (wanted >= entry.size) return Read(entry, bytes);
    bytes.clear();
    const std::uint64_t data = DataOffset(entry);
    if (data == 0) return ZipFault::Damaged;
    bytes.resize(wanted);
    if (entry.method == kStored) return ReadAt(data, bytes.data(), wanted) ? ZipFault::None : ZipFault::Damaged;

    z_stream stream{};
    // Negative window bits tell zlib to expect raw deflate data, as zip stores it, without a zlib
    // header.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return ZipFault::Damaged;
    char packed[kHeadChunk];
    std::uint64_t taken = 0;
    stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_out = static_cast<uInt>(wanted);
    ZipFault fault = ZipFault::None;
    // Packed data is fetched only when zlib has used up what it had: 40000 packed bytes would come
    // as 16384, 16384 and 7232, and the loop stops as soon as the head is full.
    while (stream.avail_out > 0) {
        if (stream.avail_in == 0) {
            const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof packed, entry.packedSize - taken));
            // A chunk of 0 means the packed bytes ran out before the head was filled.
            if (chunk == 0 || !ReadAt(data + taken, packed, chunk)) {
                fault = ZipFault::Damaged;
                break;
            }
            taken += chunk;
            stream.next_in = reinterpret_cast<Bytef*>(packed);
            stream.avail_in = static_cast<uInt>(chunk);
        }
        // The stream ending here would make the member shorter than declared.
        const int inflated = inflate(&stream, Z_NO_FLUSH);
        // Z_BUF_ERROR with no input left only asks for the next chunk.
        if (inflated != Z_OK && !(inflated == Z_BUF_ERROR && stream.avail_in == 0)) {
            fault = ZipFault::Damaged;
            break;
        }
    }
    // Faults leave the loop by break so that zlib's state is freed on every path.
    inflateEnd(&stream);
    if (fault != ZipFault::None) bytes.clear();
    return fault;
}

}  // namespace folivo
