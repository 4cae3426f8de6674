/*
 * Builds archives in memory for tests, in three ways. Ordinary zip and 7z files come from
 * libarchive, which hands its output to a callback that appends to a string. Zip files with chosen
 * or contradictory header fields are written by hand, local entries and central directory growing
 * side by side until the directory is joined on at the end. RAR files are also written by hand,
 * with members stored uncompressed, each header passing through a helper that puts its checksum in
 * front. Library failures surface as exceptions.
 */
#include "TestArchives.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <cstdint>
#include <stdexcept>

#include "core/archive/Utf8Names.h"

namespace folivo::testing {
namespace {

// The libarchive write callback: the client pointer is the output string, and returning the full
// size reports that every byte was taken.
la_ssize_t Append(struct archive*, void* out, const void* bytes, size_t size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
    return static_cast<la_ssize_t>(size);
}

// Warnings pass, since ARCHIVE_WARN itself is not below the limit; only the more negative failed
// and fatal codes throw.
void Check(struct archive* a, int result) {
    if (result < ARCHIVE_WARN) throw std::runtime_error(archive_error_string(a) ? archive_error_string(a) : "libarchive");
}

void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A RAR 4 block: its CRC covers everything after the CRC itself.
std::string RarBlock(std::string afterCrc) {
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(afterCrc.data()), static_cast<uInt>(afterCrc.size())));
    std::string block;
    // RAR 4 headers keep just the low 16 bits of the CRC-32.
    Put16(block, crc & 0xFFFF);
    return block + afterCrc;
}

std::uint32_t Crc(std::string_view bytes) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string RawDeflate(const std::string& bytes) {
    z_stream stream{};
    // Negative window bits give a bare deflate stream without the zlib header and trailer, which
    // is what zip method 8 holds.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // With a buffer of deflateBound size, a single Z_FINISH call can complete the stream; the
    // string is then cut to the bytes really written.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace

// A linear congruential generator on wrapping 32-bit arithmetic, so the same seed gives the same
// bytes on every run. The top byte is taken because the low bits of such a generator repeat after
// short periods.
std::string NoiseBytes(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    std::uint32_t x = seed * 2654435761u + 1;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

std::string MakeHandZip(const std::vector<HandZipMember>& members, std::string_view comment) {
    std::string out, central;
    for (const HandZipMember& m : members) {
        const std::string packed = m.deflate ? RawDeflate(m.bytes) : m.bytes;
        // Declared values replace the real checksum and size in every header that carries them,
        // while the packed size stays the real one. Likewise, a given method changes only the
        // label: m.deflate alone decides how the bytes are packed.
        const std::uint32_t crc = m.declaredCrc.value_or(Crc(m.bytes));
        const std::uint32_t size = m.declaredSize.value_or(static_cast<std::uint32_t>(m.bytes.size()));
        const auto packedSize = static_cast<std::uint32_t>(packed.size());
        // Taken before the local header is appended, since the central directory must point at
        // that header's first byte.
        const auto offset = static_cast<std::uint32_t>(out.size());
        const std::uint16_t flags = static_cast<std::uint16_t>(m.flags | (m.dataDescriptor ? 0x0008 : 0));
        const std::uint16_t method = m.method.value_or(m.deflate ? 8 : 0);
        std::string localExtra = m.extra, centralExtra = m.extra;
        // The 64-bit values are written as a low half and a zero high half. The local field holds
        // size and packed size, 16 bytes; the central one reuses them and adds the offset, making
        // 24. The 32-bit fields they stand in for are then set to all ones.
        if (m.zip64) {
            std::string field;
            Put32(field, size), Put32(field, 0), Put32(field, packedSize), Put32(field, 0);
            std::string local;
            Put16(local, 0x0001), Put16(local, 16);
            localExtra = local + field + localExtra;
            Put32(field, offset), Put32(field, 0);
            std::string head;
            Put16(head, 0x0001), Put16(head, 24);
            centralExtra = head + field + centralExtra;
        }
        const std::uint32_t wide = 0xFFFFFFFF;

        Put32(out, 0x04034b50);
        Put16(out, m.zip64 ? 45 : 20);
        Put16(out, flags);
        Put16(out, method);
        // The upper half is the date, with the month from bit 5 and the day from bit 0, counting
        // years from 1980; the lower half, written first, is midnight.
        Put32(out, (1u << 21) | (1u << 16));  // 1980-01-01
        // With a data descriptor the checksum is left zero here and follows the packed bytes; the
        // central directory carries it in either case.
        Put32(out, m.dataDescriptor ? 0 : crc);
        Put32(out, m.zip64 ? wide : m.dataDescriptor ? 0 : packedSize);
        Put32(out, m.zip64 ? wide : m.dataDescriptor ? 0 : size);
        Put16(out, static_cast<std::uint32_t>(m.name.size()));
        Put16(out, static_cast<std::uint32_t>(localExtra.size()));
        out += m.name + localExtra + packed;
        if (m.dataDescriptor) {
            Put32(out, 0x08074b50);
            Put32(out, crc);
            Put32(out, packedSize);
            Put32(out, size);
        }

        Put32(central, 0x02014b50);
        Put16(central, m.madeBy);
        Put16(central, m.zip64 ? 45 : 20);
        Put16(central, flags);
        Put16(central, method);
        Put32(central, (1u << 21) | (1u << 16));
        Put32(central, crc);
        Put32(central, m.zip64 ? wide : packedSize);
        Put32(central, m.zip64 ? wide : size);
        Put16(central, static_cast<std::uint32_t>(m.name.size()));
        Put16(central, static_cast<std::uint32_t>(centralExtra.size()));
        Put16(central, 0);  // comment
        Put16(central, 0);  // disk
        Put16(central, 0);  // internal attributes
        Put32(central, m.attributes);
        Put32(central, m.zip64 ? wide : offset);
        central += m.name + centralExtra;
    }
    // The directory starts where the last member ends, so its offset is known only once all
    // members are written.
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out += central;
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    // The count is written twice: entries on this disk and entries in total.
    Put16(out, static_cast<std::uint32_t>(members.size()));
    Put16(out, static_cast<std::uint32_t>(members.size()));
    Put32(out, static_cast<std::uint32_t>(central.size()));
    Put32(out, directoryOffset);
    Put16(out, static_cast<std::uint32_t>(comment.size()));
    out += comment;
    return out;
}

// Names ending in a slash become folders and their bytes are ignored. The legacy name and
// passphrase options affect only the zip kinds.
std::string MakeArchive(ArchiveKind kind, const std::vector<std::pair<std::string, std::string>>& members,
                        const ArchiveOptions& options) {
    Utf8Names utf8;
    std::string out;
    struct archive* a = archive_write_new();
    if (kind == ArchiveKind::SevenZip) {
        Check(a, archive_write_set_format_7zip(a));
    } else {
        Check(a, archive_write_set_format_zip(a));
        Check(a, archive_write_set_options(a, kind == ArchiveKind::ZipStored ? "zip:compression=store"
                                                                               : "zip:compression=deflate"));
        if (options.legacyZipNames) Check(a, archive_write_set_options(a, "hdrcharset=CP932"));
        if (!options.passphrase.empty()) {
            Check(a, archive_write_set_options(a, "zip:encryption=zipcrypt"));
            Check(a, archive_write_set_passphrase(a, options.passphrase.c_str()));
        }
    }
    // Stops libarchive padding the last block, so the string ends where the archive does.
    archive_write_set_bytes_in_last_block(a, 1);
    Check(a, archive_write_open(a, &out, nullptr, Append, nullptr));
    for (const auto& [name, bytes] : members) {
        struct archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, name.c_str());
        const bool folder = !name.empty() && name.back() == '/';
        archive_entry_set_filetype(entry, folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry, folder ? 0755 : 0644);
        archive_entry_set_size(entry, folder ? 0 : static_cast<la_int64_t>(bytes.size()));
        archive_entry_set_mtime(entry, 1700000000, 0);
        Check(a, archive_write_header(a, entry));
        // A short write need not be reported as an error code, so it is turned into one here.
        if (!folder && archive_write_data(a, bytes.data(), bytes.size()) != static_cast<la_ssize_t>(bytes.size()))
            Check(a, ARCHIVE_FATAL);
        archive_entry_free(entry);
    }
    // Closing writes what the format keeps for the end, such as the zip directory, so out is
    // complete only after this call.
    Check(a, archive_write_close(a));
    archive_write_free(a);
    return out;
}

std::string MakeStoredRar(const std::vector<std::pair<std::string, std::string>>& members) {
    std::string out = std::string("Rar!\x1A\x07\x00", 7);
    std::string main;
    main += '\x73';
    Put16(main, 0);   // flags
    // Header sizes include the two checksum bytes that RarBlock adds: 2 + 1 + 2 + 2 and six
    // reserved bytes make 13.
    Put16(main, 13);  // header size
    Put16(main, 0);
    Put32(main, 0);
    out += RarBlock(main);
    for (const auto& [name, bytes] : members) {
        std::string file;
        file += '\x74';
        Put16(file, 0x8000);  // a data area follows
        // The fixed fields with the checksum come to 32 bytes, so a member named a.png gets a
        // header of 37.
        Put16(file, static_cast<std::uint32_t>(32 + name.size()));
        Put32(file, static_cast<std::uint32_t>(bytes.size()));  // packed
        Put32(file, static_cast<std::uint32_t>(bytes.size()));  // unpacked
        file += '\x02';                                          // written on Windows
        Put32(file, static_cast<std::uint32_t>(
                        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()))));
        Put32(file, (1u << 21) | (1u << 16));  // 1980-01-01
        file += '\x14';                         // version 2.0 to extract
        file += '\x30';                         // stored
        Put16(file, static_cast<std::uint32_t>(name.size()));
        Put32(file, 0x20);  // the archive attribute
        file += name;
        // The member's bytes go after the block, outside the header's checksum; the header carries
        // their own CRC-32 instead.
        out += RarBlock(file) + bytes;
    }
    std::string end;
    end += '\x7B';
    Put16(end, 0x4000);
    // Checksum, type, flags and size alone: 2 + 1 + 2 + 2.
    Put16(end, 7);
    out += RarBlock(end);
    return out;
}

}  // namespace folivo::testing
