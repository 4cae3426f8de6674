// The settings reader and writer: a file of any bytes is read, one value
// is written, and the rewritten file reads back what was written while
// every other value stays as it was.
//
// Input: the file's bytes, then NUL-separated section, key, value, and a
// second section and key whose value must not change.

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "core/book/LineText.h"
#include "core/ini/IniFile.h"
#include "core/text/Cp932.h"
#include "core/text/Integer.h"
#include "fuzz/FuzzTarget.h"

namespace folivo::fuzz {

namespace {

namespace fs = std::filesystem;

// One file per process, on a memory file system where there is one: every
// input rewrites it, and a flush to disk would slow each run down.
struct ScratchFile {
    fs::path path;
    ScratchFile() {
        fs::path folder = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        path = folder / ("folivo-fuzz-ini-" + std::to_string(::getpid()) + ".ini");
    }
    ~ScratchFile() {
        std::error_code ec;
        fs::remove(path, ec);
    }
};

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A value that reads back byte for byte: the reader trims the value and
// takes off one pair of quotes around it, as Windows does.
bool ReadsBackWhole(std::string_view value) {
    return TrimLine(value) == value && !(value.size() >= 2 && value.front() == '"' && value.back() == '"');
}

}  // namespace

void IniRoundTrip(std::string_view data) {
    std::string_view rest = data;
    const std::string_view file = NextField(rest);
    const std::string_view section = NextField(rest);
    const std::string_view key = NextField(rest);
    const std::string_view value = NextField(rest);
    const std::string_view otherSection = NextField(rest);
    const std::string_view otherKey = NextField(rest);

    static const ScratchFile scratch;
    const fs::path& path = scratch.path;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
    }
    IniFile ini(path);
    const std::string otherBefore = ini.ReadString(otherSection, otherKey, "\x01");
    ini.ReadKeys(section);

    Status written = ini.WriteString(section, key, value);
    if (!written) {
        FUZZ_CHECK(!written.error().message.empty());
        // A refused write leaves the file and what it reads as they were.
        FUZZ_CHECK(Contents(path) == file);
        FUZZ_CHECK(ini.ReadString(otherSection, otherKey, "\x01") == otherBefore);
        return;
    }
    IniFile reread(path);
    const std::string got = reread.ReadString(section, key, "\x01");
    if (ReadsBackWhole(value)) FUZZ_CHECK(got == value);
    FUZZ_CHECK(ini.ReadString(section, key, "\x01") == got);
    if (std::optional<std::int32_t> number = ParseInt32(value); number && ReadsBackWhole(value))
        FUZZ_CHECK(reread.ReadInteger(section, key, *number == 0 ? 1 : 0) == *number);

    const bool sameKey =
        cp932::EqualsIgnoreAsciiCase(section, otherSection) && cp932::EqualsIgnoreAsciiCase(key, otherKey);
    if (!sameKey) FUZZ_CHECK(reread.ReadString(otherSection, otherKey, "\x01") == otherBefore);

    // Writing the same value again changes no byte.
    const std::string once = Contents(path);
    FUZZ_CHECK(reread.WriteString(section, key, value).ok());
    FUZZ_CHECK(Contents(path) == once);
}

}  // namespace folivo::fuzz

FOLIVO_FUZZ_ENTRY(folivo::fuzz::IniRoundTrip)
