#pragma once

#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "core/fs/ProgramFolder.h"
#include "core/places/ReadingPlaces.h"
#include "core/plugin/SusiePlugIn.h"
#include "viewer/book/Book.h"
#include "viewer/draw/DrawScreen.h"
#include "viewer/library/Library.h"
#include "viewer/platform/MouseState.h"
#include "viewer/platform/Platform.h"
#include "viewer/screens/Bookshelf.h"
#include "viewer/screens/ReadingLoop.h"
#include "viewer/screens/Screen.h"
#include "viewer/screens/TitleScreen.h"
#include "viewer/settings/Settings.h"

namespace folivo {

// What tests and benchmarks that run one screen on its own may reach inside
// the form for; defined with the tests.
struct TForm1TestAccess;

// The viewer's main form: it owns the draw screen, the plug-in host, the
// book, the settings and the state each screen keeps between visits, and
// hands each screen what it uses. Its handlers only record the mouse;
// Escape quits. The form alone saves the settings and ends the program.
class TForm1 : public DrawScreenHost, public InputHandler, public TDisplaySwitch {
public:
    // programFolder: the host folder the program runs from; plug-ins and the
    // settings file are found beside it.
    TForm1(Platform& machine, std::filesystem::path programFolder);
    ~TForm1() override;

    // A book named on the command line (a host path), given before
    // FormCreate: the title screen opens it as if it had been chosen with
    // LOAD.
    void SetCommandLineBook(std::string hostPath) { CommandLineBook = std::move(hostPath); }

    // Start-up; then the screen-mode loop, which only ends with the process
    // (a ProcessEnded exception).
    void FormCreate();
    void ModeLoop();

    void FormKeyDown(Key key);
    void FormMouseDown(MouseButton button, int x, int y);
    void FormMouseUp(MouseButton button, int x, int y);
    void FormMouseMove(int x, int y);

    // Reads the settings file for the current resolution.
    void LoadSettings();

    // Quitting, however it is asked for: the settings are saved, the display
    // is shut and the program ends with status 0 (EndProcess: it never
    // returns).
    void Quit();

    // --- what outsiders may look at: read-only ------------------------------
    TScreenMode CurrentScreenMode() const { return ScreenMode; }
    TResolution CurrentResolution() const { return Resolution; }
    const TDrawScreen& Screen() const { return *DrawScreen; }
    const TMouseState& MouseState() const { return Mouse; }
    const TBook& CurrentBook() const { return Book; }
    const TViewerSettings& ViewerSettings() const { return Settings; }
    const TLibrary& ShelfLibrary() const { return Library; }
    const TReadingState& Reading() const { return ReadingState; }
    const TBookshelfState& ShelfState() const { return Shelf; }
    // The font the bookshelf's font dialog starts from.
    const FontChoice& ShelfFont() const { return FontDialog1; }
    // Whether a book file is held open (a load closes the file it read).
    bool BookFileOpen() const { return TextFile != nullptr; }
    // Whether the book named on the command line is still to be opened.
    bool CommandLineBookPending() const { return !CommandLineBook.empty(); }
    const std::filesystem::path& HostProgramFolder() const { return ProgramHostFolder; }

    // --- DrawScreenHost -----------------------------------------------------
    int DisplayWidth() const override { return ScreenWidth; }
    int DisplayHeight() const override { return ScreenHeight; }
    Platform& Machine() override { return machine; }
    TSusiePlugIn& PlugIns() override { return SusiePlugIn1; }

    // --- TDisplaySwitch -----------------------------------------------------
    void ChangeDisplay(TDisplayKind kind, TResolution resolution) override;
    // F11: from the window to the full-screen size last used, or back.
    void SwitchWindowAndFullScreen() override;

    // --- InputHandler: where the platform delivers the window's events ------
    void KeyDown(Key key) override { FormKeyDown(key); }
    void MouseDown(folivo::MouseButton button, int x, int y) override { FormMouseDown(button, x, y); }
    void MouseUp(folivo::MouseButton button, int x, int y) override { FormMouseUp(button, x, y); }
    void MouseMove(int x, int y) override { FormMouseMove(x, y); }
    void CloseRequested() override;
    void WheelTurned(int notchesDown) override;
    void FilesDropped(const std::vector<std::string>& hostPaths) override;

    // Where each book was left, beside the settings file.
    ReadingPlaces& Places() { return places_.Places(); }
    const ReadingPlaces& Places() const { return places_.Places(); }

private:
    friend struct TForm1TestAccess;

    // What the screens are given.
    TScreenServices Services() { return {machine, *DrawScreen, Mouse}; }
    TBookLoading BookLoadingParts() { return {machine, *DrawScreen, Book, TextFile}; }
    TTitleScreenParts TitleParts() {
        return {*this,
                BookLoadingParts(),
                {Library, Settings, FontDialog1, Shelf, nullptr, &places_.Places()},
                {Settings, DemoLibraryFolder(ProgramHostFolder)},
                CommandLineBook};
    }

    // Sets the display fields and shows the display with the screen images;
    // ends the program if it cannot.
    void ShowDisplay(TDisplayKind kind, TResolution resolution);
    // An error that escaped a screen: reported, then back to the title.
    void RecoverFromScreenError(const std::string& message);
    // Writes the settings under the current resolution. A file that cannot
    // be written is reported once in the program's run; what asked for the
    // save goes on either way.
    void SaveSettings();
    // Writes the places file; a file that cannot be written is reported
    // once in the program's run.
    void SavePlaces();
    // The book being read is left at the spread shown now.
    void RememberPlace();

    Platform& machine;
    const std::filesystem::path ProgramHostFolder;
    // Emptied once the title screen has taken it.
    std::string CommandLineBook;

    // --- components ---------------------------------------------------------
    std::unique_ptr<TDrawScreen> DrawScreen;
    TSusiePlugIn SusiePlugIn1;
    // The bookshelf's font dialog starts from this font.
    FontChoice FontDialog1{"MS Sans Serif", 13, 100, true};

    // --- the display --------------------------------------------------------
    TResolution Resolution = TResolution::None;
    int ScreenWidth = 0;
    int ScreenHeight = 0;

    // --- what the screens share ---------------------------------------------
    TScreenMode ScreenMode = TScreenMode::None;
    TMouseState Mouse;
    TBook Book;
    TViewerSettings Settings;
    TLibrary Library;
    // The book file being read; group and cover files are opened where they
    // are read.
    std::unique_ptr<std::istream> TextFile;

    // --- each screen's state, kept between its visits -----------------------
    TReadingState ReadingState;
    TBookshelfState Shelf;

    bool settingsWriteReported_ = false;
    PlacesFile places_{{}};
    // The places as the file holds them: a run that read no book, or left
    // each where it was, writes nothing.
    std::string placesWritten_;
    bool placesWriteReported_ = false;
};

}  // namespace folivo
