#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/text/Result.h"
#include "viewer/graphics/FontChoice.h"
#include "viewer/platform/Platform.h"

namespace folivo {

// The display sizes the title screen offers; the value the settings are
// kept under.
enum class TResolution { None = 0, R640x480 = 1, R800x600 = 2, R1024x768 = 3 };

// What the settings file keeps, and the speeds taken from it into use.
struct TViewerSettings {
    TViewerSettings();

    // The stored page speed of a display size; none for TResolution::None.
    int* SpeedFor(TResolution resolution);

    int Speed640 = 50;
    int Speed800 = 50;
    int Speed1024 = 50;
    // Page-turn step in pixels per frame, and the bookshelf's animation step.
    int PageSpeed = 50;
    int ShelfSpeed = 50;
    // The bookshelf's list font.
    std::uint8_t FontItalic = 0;
    int FontWeight = 100;
    int FontHeight = 0;
    std::string FontName;  // code page 932
    // The folder of the last book opened, where LOAD's dialog starts: a
    // Windows path in code page 932; empty until a book has been opened.
    // Kept under a section of its own, which older versions pass over.
    std::string LastBookFolder;
    // The full-screen size F11 goes to from the window: the one last used,
    // the largest until one has been. Kept under the display section.
    TResolution FullScreenResolution = TResolution::R1024x768;
    bool FullScreenChosen = false;  // it is written to the file once set
    // Each page keeps its own proportions inside its half of the screen;
    // off, a page is fitted to its half as ever.
    bool KeepProportions = false;
    // Where the window last stood, once it has been shown.
    std::optional<WindowPlace> Window;
    // Set by a save that failed, cleared by one that succeeded: the values
    // here are newer than the file's, and a reload keeps them.
    bool Unsaved = false;
};

// "Folivo.ini" beside the program when that folder can be written (a
// portable install), else in the user's config folder. An installed
// program always keeps it in the config folder: its folder is shared by
// every user, even where one of them may write there.
std::filesystem::path SettingsFilePath(const std::filesystem::path& programFolder);

// Reads the page speed of each resolution and the list font (unless the
// last save failed), then takes the speed of the current resolution into
// use.
void LoadSettings(TViewerSettings& settings, const std::filesystem::path& programFolder, TResolution resolution);

// Stores the speed in use under the current resolution, then writes every
// setting; says why when the file could not be written. Telling the user
// is the caller's to decide.
Status SaveSettings(TViewerSettings& settings, const std::filesystem::path& programFolder, TResolution resolution);

}  // namespace folivo
