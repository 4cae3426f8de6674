/*
 * Translates between Windows paths in code page 932 and host paths through a table of drive
 * letters, each with a folder or none. Load fills the table from defaults, then the drives file,
 * then the environment, and Current shares one such table across the process. ToHost settles the
 * path's parts first and then looks each up on disk without regard to ASCII case; ToWindows works
 * the other way, choosing the deepest drive folder that holds the path.
 */
#include "core/fs/DriveMap.h"

#include <cstdlib>
#include <mutex>
#include <vector>

#include "core/fs/HostText.h"
#include "core/ini/IniFile.h"
#include "core/text/Cp932.h"

namespace folivo {

namespace fs = std::filesystem;

namespace {

// The slot of a letter in folders_, 0 to 25 in either case: 'c' becomes 'C' and gives 2. Anything
// else has no slot.
std::optional<std::size_t> DriveIndex(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    return static_cast<std::size_t>(letter - 'A');
}

std::optional<fs::path> HomeFolder() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset.
    if (!home || !*home) return std::nullopt;
    return fs::path(home);
}

// A folder as the drives file or the environment gives it: "" is no
// folder, "~" stands for the home folder, anything else must be absolute.
std::optional<fs::path> FolderSetting(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text == "~" || text.starts_with("~/")) {
        std::optional<fs::path> home = HomeFolder();
        if (!home) return std::nullopt;
        // Both "~" and "~/" are the home folder itself; "~/comics" appends what follows the slash.
        return text.size() <= 2 ? *home : *home / fs::path(text.substr(2));
    }
    fs::path folder(text);
    // A relative folder gives no value, which Load passes on to Set, leaving the drive unassigned.
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}

// Without regard to ASCII case, as FoldHostAscii says.
bool SameNameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldHostAscii(a[i]) != FoldHostAscii(b[i])) return false;
    return true;
}

// The entry of folder whose UTF-8 name equals name but for ASCII case, the
// first in byte order when several do.
std::optional<std::string> CaseInsensitiveMatch(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return std::nullopt;
    std::optional<std::string> best;
    for (const fs::directory_entry& entry : it) {
        std::string candidate = entry.path().filename().string();
        // Directory order is unspecified, so keeping the smallest name makes the choice
        // repeatable: of "A.jpg" and "a.jpg", "A.jpg" wins.
        if (SameNameIgnoringAsciiCase(candidate, name) && (!best || candidate < *best)) best = candidate;
    }
    return best;
}

std::mutex& CurrentMutex() {
    static std::mutex m;
    return m;
}

// Empty until the first Current or SetCurrent; both touch it under CurrentMutex.
std::optional<DriveMap>& CurrentSlot() {
    static std::optional<DriveMap> map;
    return map;
}

}  // namespace

fs::path ConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the result would depend on the working directory.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "folivo";
    return HomeFolder().value_or(fs::path("/")) / ".config" / "folivo";
}

DriveMap DriveMap::Defaults() {
    DriveMap map;
    map.Set('Z', fs::path("/"));
    // Without a home folder D stays unassigned.
    map.Set('D', HomeFolder());
    return map;
}

// Later sources override earlier ones letter by letter. An empty value is an override too:
// FOLIVO_DRIVE_Z set to "" takes away the default Z.
DriveMap DriveMap::Load() {
    DriveMap map = Defaults();
    IniFile drives(ConfigFolder() / "drives.ini");
    for (const std::string& key : drives.ReadKeys("Drives")) {
        // Keys may be written "C" or "C:"; others are skipped.
        if (key.size() != 1 && !(key.size() == 2 && key[1] == ':')) continue;
        if (!DriveIndex(key[0])) continue;
        map.Set(key[0], FolderSetting(drives.ReadString("Drives", key, "")));
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::string name = std::string("FOLIVO_DRIVE_") + letter;
        if (const char* value = std::getenv(name.c_str())) map.Set(letter, FolderSetting(value));
    }
    return map;
}

const DriveMap& DriveMap::Current() {
    std::lock_guard lock(CurrentMutex());
    std::optional<DriveMap>& slot = CurrentSlot();
    // Loads at most once, and not at all if SetCurrent came first.
    if (!slot) slot = Load();
    return *slot;
}

void DriveMap::SetCurrent(DriveMap map) {
    std::lock_guard lock(CurrentMutex());
    CurrentSlot() = std::move(map);
}

void DriveMap::Set(char letter, std::optional<fs::path> folder) {
    if (std::optional<std::size_t> i = DriveIndex(letter)) {
        // ToWindows compares folders component by component with a normalized path, so they must
        // be stored in the same form.
        if (folder) folder = folder->lexically_normal();
        folders_[*i] = std::move(folder);
    }
}

std::optional<fs::path> DriveMap::FolderOf(char letter) const {
    std::optional<std::size_t> i = DriveIndex(letter);
    return i ? folders_[*i] : std::nullopt;
}

std::optional<std::string> DriveMap::FindEntry(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    // The exact name wins and saves a scan of the folder. symlink_status does not follow links, so
    // a link whose target is gone still counts as an entry.
    if (fs::exists(fs::symlink_status(folder / name, ec))) return name;
    return CaseInsensitiveMatch(folder, name);
}

Result<fs::path> DriveMap::ToHost(std::string_view windowsPath) const { return ToHost(windowsPath, FindEntry); }

Result<fs::path> DriveMap::ToHost(std::string_view windowsPath, const EntryFinder& find) const {
    if (windowsPath.size() < 2 || windowsPath[1] != ':' || !DriveIndex(windowsPath[0]))
        return Error{"ドライブ名のないパスです: " + cp932::ToUtf8ForDisplay(windowsPath)};
    std::optional<fs::path> folder = FolderOf(windowsPath[0]);
    if (!folder) return Error{std::string("ドライブ ") + windowsPath[0] + ": は割り当てられていません"};

    // Split by whole characters; "." and ".." are settled first, so a path
    // never leaves its drive's folder.
    std::vector<std::string> parts;
    // "D:a" is read like "D:\a", since everything after the colon is taken from the drive's
    // folder.
    std::string_view rest = windowsPath.substr(2);
    std::size_t start = 0;
    // The extra step at i == size flushes the last part, which no separator follows.
    for (std::size_t i = 0; i <= rest.size();) {
        bool atEnd = i == rest.size();
        // The length test matters because 0x5C, the backslash, can be the second byte of a
        // double-byte character.
        if (atEnd || (cp932::CharLength(rest, i) == 1 && (rest[i] == '\\' || rest[i] == '/'))) {
            std::string_view part = rest.substr(start, i - start);
            if (part == "..") {
                // At the top ".." is dropped: "D:\..\a" gives just "a".
                if (!parts.empty()) parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.emplace_back(part);
            }
            if (atEnd) break;
            start = ++i;
        } else {
            i += cp932::CharLength(rest, i);
        }
    }

    fs::path host = *folder;
    // Once a part is not found, nothing below it can be looked up, so the rest is appended as
    // spelled. This lets a path to a file yet to be created be translated.
    bool resolving = true;
    for (const std::string& part : parts) {
        // Host calls take the path as a NUL-terminated string and would stop at this byte.
        if (part.find('\0') != std::string::npos)
            return Error{"パスに使えない文字があります: " + cp932::ToUtf8ForDisplay(windowsPath)};
        Result<std::string> name = cp932::ToUtf8(part);
        if (!name) return name.error();
        if (resolving) {
            if (std::optional<std::string> found = find(host, *name)) {
                host /= *found;
                continue;
            }
            resolving = false;
        }
        host /= *name;
    }
    return host;
}

Result<std::string> DriveMap::ToWindows(const fs::path& hostPath) const {
    std::error_code ec;
    fs::path path = fs::absolute(hostPath, ec).lexically_normal();
    if (ec) return Error{"パスを解決できません: " + DisplayPath(hostPath)};

    // The drive whose folder is the longest prefix, by whole components.
    std::optional<std::size_t> best;
    std::size_t bestDepth = 0;
    for (std::size_t i = 0; i < folders_.size(); ++i) {
        if (!folders_[i]) continue;
        auto [f, p] = std::mismatch(folders_[i]->begin(), folders_[i]->end(), path.begin(), path.end());
        // A trailing "/" of a normal folder leaves an empty last component.
        bool prefix = f == folders_[i]->end() || (std::next(f) == folders_[i]->end() && f->empty());
        if (!prefix) continue;
        // Counts the components matched, which are later skipped in the path. With Z at "/" (depth
        // 1) and D at "/home/u" (depth 3), "/home/u/a.jpg" becomes "D:\a.jpg".
        std::size_t depth = static_cast<std::size_t>(std::distance(folders_[i]->begin(), f));
        // On equal depth the earlier letter stays.
        if (!best || depth > bestDepth) {
            best = i;
            bestDepth = depth;
        }
    }
    if (!best) return Error{"どのドライブにも割り当てられていない場所です: " + DisplayPath(hostPath)};

    std::string windows = std::string(1, static_cast<char>('A' + *best)) + ":";
    auto it = path.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(bestDepth));
    for (; it != path.end(); ++it) {
        // A trailing "/" in the path leaves an empty component, which would add a stray backslash.
        if (it->empty()) continue;
        Result<std::string> name = cp932::FromUtf8(it->string());
        if (!name) return Error{"Shift_JIS で表せない名前です: " + DisplayPath(hostPath)};
        windows += "\\" + *name;
    }
    // The drive's own folder is written "D:\", not a bare "D:".
    if (windows.size() == 2) windows += "\\";
    return windows;
}

}  // namespace folivo
