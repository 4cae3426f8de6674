#include "TestArchives.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <cstdint>
#include <stdexcept>

#include "core/archive/Utf8Names.h"

namespace folivo::testing {
namespace {

la_ssize_t Append(struct archive*, void* out, const void* bytes, size_t size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
    return static_cast<la_ssize_t>(size);
}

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
    Put16(block, crc & 0xFFFF);
    return block + afterCrc;
}

}  // namespace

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
        if (!folder && archive_write_data(a, bytes.data(), bytes.size()) != static_cast<la_ssize_t>(bytes.size()))
            Check(a, ARCHIVE_FATAL);
        archive_entry_free(entry);
    }
    Check(a, archive_write_close(a));
    archive_write_free(a);
    return out;
}

std::string MakeStoredRar(const std::vector<std::pair<std::string, std::string>>& members) {
    std::string out = std::string("Rar!\x1A\x07\x00", 7);
    std::string main;
    main += '\x73';
    Put16(main, 0);   // flags
    Put16(main, 13);  // header size
    Put16(main, 0);
    Put32(main, 0);
    out += RarBlock(main);
    for (const auto& [name, bytes] : members) {
        std::string file;
        file += '\x74';
        Put16(file, 0x8000);  // a data area follows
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
        out += RarBlock(file) + bytes;
    }
    std::string end;
    end += '\x7B';
    Put16(end, 0x4000);
    Put16(end, 7);
    out += RarBlock(end);
    return out;
}

}  // namespace folivo::testing
