/*
 * Moves the page speeds and the list font between the form's fields and an ini file, whose path is
 * worked out anew on each load and save. The speed in use is a working copy of the current
 * resolution's stored speed, so the resolution must be set before either runs.
 */
#include "viewer/form/Settings.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "core/fs/DriveMap.h"
#include "core/ini/IniFile.h"
#include "core/text/Cp932.h"
#include "viewer/form/Form1.h"

namespace folivo {

namespace fs = std::filesystem;

namespace {

// Whether a file can be made in the folder: tried, not guessed from
// permission bits (which say nothing on read-only media or for root).
bool FolderIsWritable(const fs::path& folder) {
    std::string probe = (folder / ".folivo-write-test-XXXXXX").string();
    // mkstemp writes the name it chose over the X's in probe, which is why the unlink below
    // removes the right file.
    int fd = ::mkstemp(probe.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// Null for any other resolution: loading then leaves PageSpeed alone, and saving leaves the stored
// speeds alone.
int* StoredSpeed(TForm1& form) {
    switch (form.Resolution) {
        case 1:
            return &form.Speed640;
        case 2:
            return &form.Speed800;
        case 3:
            return &form.Speed1024;
        default:
            return nullptr;
    }
}

}  // namespace

fs::path SettingsFilePath(const fs::path& programFolder) {
    if (FolderIsWritable(programFolder)) return programFolder / "Folivo.ini";
    fs::path config = ConfigFolder();
    std::error_code ec;
    fs::create_directories(config, ec);
    return config / "Folivo.ini";
}

void LoadSettings(TForm1& form) {
    IniFile ini(SettingsFilePath(form.ProgramHostFolder));
    form.Speed640 = ini.ReadInteger("PAGE_SPEED", "640*480", 50);
    form.Speed800 = ini.ReadInteger("PAGE_SPEED", "800*600", 50);
    form.Speed1024 = ini.ReadInteger("PAGE_SPEED", "1024*768", 50);
    form.FontItalic = ini.ReadInteger("FONT", "fsItalic", 0) != 0;
    form.FontWeight = ini.ReadInteger("FONT", "fsBold", 100);
    form.FontHeight = ini.ReadInteger("FONT", "font_height", 0);
    form.FontName = ini.ReadString("FONT", "Font name", cp932::Literal("MS ゴシック"));

    // FontName keeps the file's encoding for writing back; only the dialog gets UTF-8.
    form.FontDialog1.name = cp932::ToUtf8ForDisplay(form.FontName);
    if (int* speed = StoredSpeed(form)) form.PageSpeed = *speed;
    form.ShelfSpeed = form.PageSpeed;
}

void SaveSettings(TForm1& form) {
    // Must precede the writes: with PageSpeed 70 at resolution 2, Speed800 becomes 70 and goes out
    // under "800*600".
    if (int* speed = StoredSpeed(form)) *speed = form.PageSpeed;

    IniFile ini(SettingsFilePath(form.ProgramHostFolder));
    Status results[] = {
        ini.WriteInteger("PAGE_SPEED", "640*480", form.Speed640),
        ini.WriteInteger("PAGE_SPEED", "800*600", form.Speed800),
        ini.WriteInteger("PAGE_SPEED", "1024*768", form.Speed1024),
        ini.WriteInteger("FONT", "fsItalic", form.FontItalic ? 1 : 0),
        ini.WriteInteger("FONT", "fsBold", form.FontWeight),
        ini.WriteInteger("FONT", "font_height", form.FontHeight),
        ini.WriteString("FONT", "Font name", form.FontName),
    };
    for (const Status& result : results) {
        // Every write has already run, so one failure does not hold back the rest; the flag keeps
        // later saves quiet.
        if (result || form.SettingsWriteReported) continue;
        form.SettingsWriteReported = true;
        form.machine.MessageBox("設定を保存できませんでした。\n" + result.error().message, "Folivo",
                                MessageIcon::Warning, MessageButtons::Ok);
        break;
    }
}

}  // namespace folivo
