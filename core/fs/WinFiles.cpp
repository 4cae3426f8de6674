/*
 * Lists, tests, opens and replaces files named by Windows paths. Each such call first gets a host
 * path from the current drive map, then works on that path alone; when the mapping fails, tests
 * answer false, listings are empty and the others return the error. The host-path functions do the
 * real work and are shared with callers that resolved the path themselves.
 */
#include "core/fs/WinFiles.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

#include "core/fs/AtomicFile.h"
#include "core/fs/DriveMap.h"
#include "core/fs/HostText.h"
#include "core/fs/SystemError.h"
#include "core/text/Cp932.h"

namespace folivo {

namespace fs = std::filesystem;

namespace {

WinFileAttributes AttributesOf(const fs::path& path, const std::string& name) {
    WinFileAttributes a;
    struct stat st {};
    // lstat describes a link itself, so a link to a folder has `link` set and `directory` clear.
    // An entry gone since it was listed keeps every flag false and is neither a plain folder nor a
    // plain file.
    if (::lstat(path.c_str(), &st) != 0) return a;
    a.link = S_ISLNK(st.st_mode);
    a.directory = S_ISDIR(st.st_mode);
    a.regular = S_ISREG(st.st_mode);
    a.hidden = !name.empty() && name[0] == '.';
    a.readOnly = (st.st_mode & S_IWUSR) == 0;
    return a;
}

// Glob matching over whole characters; "*" backtracks to its last place.
bool Match(std::string_view name, std::string_view mask) {
    std::size_t n = 0, m = 0;
    // `starMask` is the mask position just after the last "*", and `starName` is where in the name
    // the text after that star is being tried.
    std::size_t starMask = std::string_view::npos, starName = 0;
    auto charAt = [](std::string_view s, std::size_t i) { return s.substr(i, cp932::CharLength(s, i)); };
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = ++m;
            starName = n;
            continue;
        }
        if (m < mask.size()) {
            std::string_view nc = charAt(name, n), mc = charAt(mask, m);
            // Name and mask each advance by their own character's length, so "?" takes a two-byte
            // character whole and its second byte is not compared as a letter.
            if (mc == "?" || cp932::EqualsIgnoreAsciiCase(nc, mc)) {
                n += nc.size();
                m += mc.size();
                continue;
            }
        }
        if (starMask == std::string_view::npos) return false;
        // Let the last star take one more character and try again. For "a.b.gpa" against "*.gpa",
        // the ".gpa" part fails at offsets 0, 1 and 2 and fits at 3, leaving "a.b" to the star.
        // Earlier stars need no second try, as this one can take up any slack.
        m = starMask;
        n = starName += cp932::CharLength(name, starName);
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    // The name is used up, so only stars may have been left: "scan*" matches "scan", "scan?" does
    // not.
    return m == mask.size();
}

}  // namespace

bool MatchesWinMask(std::string_view name, std::string_view mask) {
    // "*.*" needs its own case: Match would insist on a dot and leave out a name such as "README".
    if (mask == "*.*" || mask == "*") return true;
    return Match(name, mask);
}

Result<fs::path> WinToHost(std::string_view windowsPath) { return DriveMap::Current().ToHost(windowsPath); }

Result<std::string> HostToWin(const fs::path& hostPath) { return DriveMap::Current().ToWindows(hostPath); }

std::vector<WinDirEntry> ListWinDirectory(std::string_view pattern) {
    std::vector<WinDirEntry> entries;
    // The search goes by code page 932 characters, because the second byte of a two-byte character
    // can equal "\".
    std::size_t sep = cp932::LastDelimiter(pattern, "\\:");
    if (sep == std::string_view::npos) return entries;
    std::string_view mask = pattern.substr(sep + 1);
    // "D:\x\*.gpa" lists "D:\x"; "D:*.gpa" lists the drive's root.
    std::string folder(pattern.substr(0, pattern[sep] == ':' ? sep + 1 : sep));
    // Both "D:\*.gpa" and "D:*.gpa" leave "D:" here; the added "\" makes it the drive's root.
    if (folder.size() == 2) folder += "\\";
    Result<fs::path> host = WinToHost(folder);
    if (!host) return entries;
    return ListHostDirectory(*host, mask);
}

std::vector<WinDirEntry> ListHostDirectory(const fs::path& folder, std::string_view mask) {
    std::vector<WinDirEntry> entries;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return entries;
    for (const fs::directory_entry& entry : it) {
        std::string hostName = entry.path().filename().string();
        Result<std::string> name = cp932::FromUtf8(hostName);
        if (!name || !MatchesWinMask(*name, mask)) continue;
        entries.push_back({*name, AttributesOf(entry.path(), hostName), entry.path()});
    }
    std::sort(entries.begin(), entries.end(), [](const WinDirEntry& a, const WinDirEntry& b) {
        // Upper case matters to the order: "ab" comes before "a_b" because "B" is below "_", while
        // lower case would reverse them. Names equal in upper case are ordered by their own bytes,
        // so the result is fixed.
        std::string ua = cp932::AsciiUpper(a.name), ub = cp932::AsciiUpper(b.name);
        return ua != ub ? ua < ub : a.name < b.name;
    });
    return entries;
}

bool HostFileExists(const fs::path& host) {
    std::error_code ec;
    // Both tests follow links: a link to a file counts, a dangling one does not.
    return fs::exists(host, ec) && !fs::is_directory(host, ec);
}

bool WinFileExists(std::string_view windowsPath) {
    Result<fs::path> host = WinToHost(windowsPath);
    return host && HostFileExists(*host);
}

bool WinDirectoryExists(std::string_view windowsPath) {
    Result<fs::path> host = WinToHost(windowsPath);
    std::error_code ec;
    return host && fs::is_directory(*host, ec);
}

Result<std::ifstream> OpenHostFile(const fs::path& host) {
    std::error_code ec;
    // On Linux a stream may open a folder and fail only when read, so folders are refused first.
    if (fs::is_directory(host, ec)) return Error{"フォルダは開けません: " + DisplayPath(host)};
    std::ifstream in(host, std::ios::binary);
    if (!in) return Error{"ファイルを開けません: " + DisplayPath(host) + " (" + SystemErrorReason(errno) + ")"};
    return in;
}

Result<std::ifstream> OpenWinFile(std::string_view windowsPath) {
    Result<fs::path> host = WinToHost(windowsPath);
    if (!host) return host.error();
    return OpenHostFile(*host);
}

Result<std::string> ReadWinFile(std::string_view windowsPath) {
    Result<fs::path> host = WinToHost(windowsPath);
    if (!host) return host.error();
    return ReadFileContents(*host);
}

Status ReplaceWinFile(std::string_view windowsPath, std::string_view bytes) {
    // Resolving first finds an existing file whose name differs only in ASCII case, so writing
    // "p001.jpg" replaces "P001.JPG" and does not put a second file beside it.
    Result<fs::path> host = WinToHost(windowsPath);
    if (!host) return host.error();
    return ReplaceFileContents(*host, bytes);
}

}  // namespace folivo
