#pragma once

// Archives made on the spot, in the formats libarchive can write, for the
// tests, the benchmarks and the fuzz seeds.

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

// Members are (UTF-8 name, bytes); a name ending in "/" is a folder.
std::string MakeArchive(ArchiveKind kind, const std::vector<std::pair<std::string, std::string>>& members,
                        const ArchiveOptions& options = {});

// A RAR 4 archive of stored members (libarchive cannot write RAR). Names
// are written as they are given.
std::string MakeStoredRar(const std::vector<std::pair<std::string, std::string>>& members);

}  // namespace folivo::testing
