#pragma once

// Archives made on the spot, in the formats libarchive can write, for the
// tests, the benchmarks and the fuzz seeds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace folivo::testing {

enum class ArchiveKind { ZipStored, ZipDeflated, SevenZip };

struct ArchiveOptions {
    // Zip names written in code page 932 without the Unicode flag, as an
    // old Windows zip tool writes them; otherwise UTF-8 names.
    bool legacyZipNames = false;
    // Members encrypted with this passphrase (zip only).
    std::string passphrase;
};

// Bytes that hardly compress, the same for the same seed: a page's data.
std::string NoiseBytes(std::size_t size, unsigned seed);

// Members are (UTF-8 name, bytes); a name ending in "/" is a folder.
std::string MakeArchive(ArchiveKind kind, const std::vector<std::pair<std::string, std::string>>& members,
                        const ArchiveOptions& options = {});

// A RAR 4 archive of stored members (libarchive cannot write RAR). Names
// are written as they are given.
std::string MakeStoredRar(const std::vector<std::pair<std::string, std::string>>& members);

// A zip member written record by record, for the shapes libarchive does not
// write on request: data descriptors, zip64 fields, other methods, extra
// fields, folders of MS-DOS, and headers that lie.
struct HandZipMember {
    std::string name;  // as stored: UTF-8 with flags 0x0800, else code page 932
    std::string bytes;
    bool deflate = false;
    // The CRC and sizes after the data, zero in the local header.
    bool dataDescriptor = false;
    // Sizes and offset in a zip64 extra field, 0xFFFFFFFF in their places.
    bool zip64 = false;
    std::uint16_t flags = 0;
    std::optional<std::uint16_t> method;  // written instead of 0 or 8
    std::string extra;                    // more extra fields, in both headers
    std::uint16_t madeBy = 0x031E;        // Unix
    std::uint32_t attributes = 0100644u << 16;
    std::optional<std::uint32_t> declaredSize;  // instead of the true one
    std::optional<std::uint32_t> declaredCrc;
};
std::string MakeHandZip(const std::vector<HandZipMember>& members, std::string_view comment = {});

}  // namespace folivo::testing
