/*
 * Moves the viewer's settings between a TViewerSettings and an ini file, whose path
 * SettingsFilePath works out anew for each load and save. Three page speeds are stored, one per
 * display size, and one is in use: loading copies the stored speed out, saving copies it back, so
 * a save must name the size that speed was used under. The Unsaved flag ties the two together: a
 * failed save sets it, and later loads then keep the values in memory until a save succeeds.
 */
#include "viewer/settings/Settings.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "core/fs/DriveMap.h"
#include "core/fs/ProgramFolder.h"
#include "core/ini/IniFile.h"
#include "core/text/Cp932.h"

namespace folivo {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLastBookSection = "LOAD";
constexpr const char* kLastBookFolderKey = "LastBookFolder";
constexpr const char* kDisplaySection = "DISPLAY";
constexpr const char* kFullScreenKey = "FullScreen";

// The full-screen sizes by the names the speeds are kept under.
struct NamedResolution {
    TResolution resolution;
    const char* name;
};
// ResolutionNamed matches these strings exactly when it reads the file, so a changed spelling
// would make a stored size unrecognised.
constexpr NamedResolution kResolutionNames[] = {
    {TResolution::R640x480, "640*480"}, {TResolution::R800x600, "800*600"}, {TResolution::R1024x768, "1024*768"}};

// Gives null for a size outside the table, such as None; SaveSettings tests for that before it
// writes the name.
const char* NameOf(TResolution resolution) {
    for (const NamedResolution& named : kResolutionNames)
        if (named.resolution == resolution) return named.name;
    return nullptr;
}

TResolution ResolutionNamed(std::string_view name, TResolution otherwise) {
    for (const NamedResolution& named : kResolutionNames)
        if (name == named.name) return named.resolution;
    return otherwise;
}

constexpr const char* kPagesSection = "PAGES";
constexpr const char* kKeepProportionsKey = "KeepProportions";
constexpr const char* kWindowSection = "WINDOW";

// A place is read only when it is whole and has an area.
std::optional<WindowPlace> ReadWindowPlace(const IniFile& ini) {
    // Left and Top may rightly be zero or negative, as on a monitor left of the main one, so a
    // missing value needs a mark no real place would have. A missing Width or Height gets the same
    // mark and falls to the test for zero or less. Left -1200, Top 0, Width 800, Height 600 is
    // accepted; without the Left key the whole place is dropped.
    constexpr int kAbsent = INT32_MIN;
    WindowPlace place{ini.ReadInteger(kWindowSection, "Left", kAbsent), ini.ReadInteger(kWindowSection, "Top", kAbsent),
                      ini.ReadInteger(kWindowSection, "Width", kAbsent),
                      ini.ReadInteger(kWindowSection, "Height", kAbsent),
                      ini.ReadInteger(kWindowSection, "Maximized", 0) != 0};
    if (place.x == kAbsent || place.y == kAbsent || place.width <= 0 || place.height <= 0) return std::nullopt;
    return place;
}

// With no place known nothing is written and the result is success, so a place already in the file
// is left alone.
Status WriteWindowPlace(IniFile& ini, const std::optional<WindowPlace>& place) {
    if (!place) return {};
    Status results[] = {
        ini.WriteInteger(kWindowSection, "Left", place->x),
        ini.WriteInteger(kWindowSection, "Top", place->y),
        ini.WriteInteger(kWindowSection, "Width", place->width),
        ini.WriteInteger(kWindowSection, "Height", place->height),
        ini.WriteInteger(kWindowSection, "Maximized", place->maximized ? 1 : 0),
    };
    for (const Status& result : results)
        if (!result) return result;
    return {};
}

// Whether a file can be made in the folder: tried, not guessed from
// permission bits (which say nothing on read-only media or for root).
bool FolderIsWritable(const fs::path& folder) {
    // mkstemp replaces the six X's in this buffer with the name it made, so the string must be
    // writable, and unlink afterwards finds the real name in it.
    std::string probe = (folder / ".folivo-write-test-XXXXXX").string();
    int fd = ::mkstemp(probe.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace

TViewerSettings::TViewerSettings() : FontName(cp932::Literal("MS ゴシック")) {}

// The pointer leads into this object, so a caller can read or store through it, but must test it
// for null first: None has no speed.
int* TViewerSettings::SpeedFor(TResolution resolution) {
    switch (resolution) {
        case TResolution::R640x480:
            return &Speed640;
        case TResolution::R800x600:
            return &Speed800;
        case TResolution::R1024x768:
            return &Speed1024;
        default:
            return nullptr;
    }
}

fs::path SettingsFilePath(const fs::path& programFolder) {
    // The order matters: for an installed program the test file is not even tried.
    if (!InstalledFolders(programFolder) && FolderIsWritable(programFolder)) return programFolder / "Folivo.ini";
    fs::path config = ConfigFolder();
    std::error_code ec;
    // Taking an error code keeps a file system failure from throwing; the path is returned either
    // way.
    fs::create_directories(config, ec);
    return config / "Folivo.ini";
}

void LoadSettings(TViewerSettings& settings, const fs::path& programFolder, TResolution resolution) {
    // After a failed save the file is behind memory, and reading it would undo the user's changes.
    // The speeds below are still taken into use, from memory.
    if (!settings.Unsaved) {
        IniFile ini(SettingsFilePath(programFolder));
        settings.Speed640 = ini.ReadInteger("PAGE_SPEED", "640*480", 50);
        settings.Speed800 = ini.ReadInteger("PAGE_SPEED", "800*600", 50);
        settings.Speed1024 = ini.ReadInteger("PAGE_SPEED", "1024*768", 50);
        settings.FontItalic = ini.ReadInteger("FONT", "fsItalic", 0) != 0;
        settings.FontWeight = ini.ReadInteger("FONT", "fsBold", 100);
        settings.FontHeight = ini.ReadInteger("FONT", "font_height", 0);
        settings.FontName = ini.ReadString("FONT", "Font name", cp932::Literal("MS ゴシック"));
        settings.LastBookFolder = ini.ReadString(kLastBookSection, kLastBookFolderKey, "");
        // A missing or unknown name becomes None, which counts as no size chosen and falls back to
        // 1024 by 768.
        const TResolution stored = ResolutionNamed(ini.ReadString(kDisplaySection, kFullScreenKey, ""), TResolution::None);
        settings.FullScreenChosen = stored != TResolution::None;
        settings.FullScreenResolution = settings.FullScreenChosen ? stored : TResolution::R1024x768;
        settings.KeepProportions = ini.ReadInteger(kPagesSection, kKeepProportionsKey, 0) != 0;
        settings.Window = ReadWindowPlace(ini);
    }
    // With 800 by 600 and a stored Speed800 of 30, PageSpeed and ShelfSpeed both become 30. For
    // None, PageSpeed stays as it was and ShelfSpeed follows it.
    if (int* speed = settings.SpeedFor(resolution)) settings.PageSpeed = *speed;
    settings.ShelfSpeed = settings.PageSpeed;
}

Status SaveSettings(TViewerSettings& settings, const fs::path& programFolder, TResolution resolution) {
    // This has to come before the writes, which take the three stored speeds and not PageSpeed.
    if (int* speed = settings.SpeedFor(resolution)) *speed = settings.PageSpeed;

    IniFile ini(SettingsFilePath(programFolder));
    // Every key reaches the file in one replace, or none does.
    ini.HoldWrites();
    // A braced list is evaluated from first to last, so UpdateFile runs after the writes it is to
    // carry out. An earlier failure does not stop the later entries.
    Status results[] = {
        ini.WriteInteger("PAGE_SPEED", "640*480", settings.Speed640),
        ini.WriteInteger("PAGE_SPEED", "800*600", settings.Speed800),
        ini.WriteInteger("PAGE_SPEED", "1024*768", settings.Speed1024),
        ini.WriteInteger("FONT", "fsItalic", settings.FontItalic ? 1 : 0),
        ini.WriteInteger("FONT", "fsBold", settings.FontWeight),
        ini.WriteInteger("FONT", "font_height", settings.FontHeight),
        ini.WriteString("FONT", "Font name", settings.FontName),
        // Nothing of ours is added to a file until a book has been opened.
        settings.LastBookFolder.empty()
            ? Status{}
            : ini.WriteString(kLastBookSection, kLastBookFolderKey, settings.LastBookFolder),
        // Written once a full-screen size has been chosen, as the folder is.
        NameOf(settings.FullScreenResolution) == nullptr || !settings.FullScreenChosen
            ? Status{}
            : ini.WriteString(kDisplaySection, kFullScreenKey, NameOf(settings.FullScreenResolution)),
        // The same for kept proportions until they are first switched on.
        !settings.KeepProportions && ini.ReadString(kPagesSection, kKeepProportionsKey, "").empty()
            ? Status{}
            : ini.WriteInteger(kPagesSection, kKeepProportionsKey, settings.KeepProportions ? 1 : 0),
        WriteWindowPlace(ini, settings.Window),
        ini.UpdateFile(),
    };
    // The first failure in the list is the one reported, and any failure marks the values as
    // unsaved.
    for (const Status& result : results) {
        if (result) continue;
        settings.Unsaved = true;
        return result;
    }
    settings.Unsaved = false;
    return {};
}

}  // namespace folivo
