#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <string>

#include "core/plugin/SusiePlugIn.h"
#include "viewer/book/Book.h"
#include "viewer/draw/DrawScreen.h"
#include "viewer/form/Settings.h"
#include "viewer/platform/Platform.h"

namespace folivo {

// The viewer's main form: it owns the draw screen and the plug-in host and
// holds every piece of state the screens share. Its handlers only record
// the mouse; Escape ends the program. Strings are code page 932.
class TForm1 : public DrawScreenHost, public InputHandler {
public:
    static constexpr int kRows = 1000;

    // programFolder: the host folder the program runs from; plug-ins and the
    // settings file are found beside it.
    TForm1(Platform& machine, std::filesystem::path programFolder);
    ~TForm1() override;

    // Start-up; then the screen-mode loop, which only ends with the process
    // (a ProcessEnded exception).
    void FormCreate();
    void ModeLoop();

    void FormKeyDown(Key key);
    void FormMouseDown(MouseButton button, int x, int y);
    void FormMouseUp(MouseButton button, int x, int y);
    void FormMouseMove(int x, int y);

    Platform& machine;
    const std::filesystem::path ProgramHostFolder;

    // --- components ---------------------------------------------------------
    std::unique_ptr<TDrawScreen> DrawScreen;
    TSusiePlugIn SusiePlugIn1;
    // The bookshelf's font dialog starts from this font.
    FontChoice FontDialog1{"MS Sans Serif", 13, 100, true};

    // The book being read and the settings file's values.
    TBook Book;
    TViewerSettings Settings;

    // --- state, in the order the screens know it -----------------------------
    int OpenRequest = 0;
    int ShelfPhase = 1;
    std::string PendingBookPath = "NULL";
    std::array<std::string, kRows> BookTitles;
    std::array<std::string, kRows> BookPaths;
    std::array<std::string, kRows> GroupNames;
    std::array<std::string, kRows> GroupFolders;
    int GroupCount = 0;
    int ScreenMode = 0;
    int TitleRunning = 0;
    std::unique_ptr<std::istream> TextFile;
    int Reading = 0;
    int DrawSlot = 0;
    int TurnDirection = 0;
    int TurnState = 0;
    int LeftPage = 0;
    int RightPage = 0;
    int MovingPage = 0;
    int SlotPage = 0;
    std::array<int, 5> SlotSrcLeft{}, SlotSrcTop{}, SlotSrcRight{}, SlotSrcBottom{};
    std::array<int, 5> SlotDstLeft{}, SlotDstRight{};
    int SlotDstTop = 0;
    int SlotDstBottom = 0;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    int MenuOptionsOpen = 0;
    int IndexRunning = 0;
    int MouseButton = 0;  // 0 none; 1 left or middle on the right half; 2 on the left half; 3 right
    int MouseX = 0;
    int MouseY = 0;
    std::array<std::array<std::array<int, 5>, 4>, 2> MenuScratch{};
    int LeaveReading = 0;
    int AutoTurn = 0;
    int StretchPages = 0;
    int BookScroll = 0;
    int GroupScroll = 0;
    int BookCount = 0;
    TResolution Resolution = TResolution::None;
    std::uint32_t NextAutoTurn = 0;
    int SelectedBookRow = 0;
    int CoverRow = 25;
    std::array<int, 2> CoverMissing{};
    int SelectedGroupRow = 0;
    int HoverGroupRow = 0;

    // --- DrawScreenHost -----------------------------------------------------
    int DisplayWidth() const override { return ScreenWidth; }
    int DisplayHeight() const override { return ScreenHeight; }
    Platform& Machine() override { return machine; }
    TSusiePlugIn& PlugIns() override { return SusiePlugIn1; }
    void SaveSettings() override;
    // Reads the settings file for the current resolution.
    void LoadSettings();

    // --- InputHandler: where the platform delivers the window's events ------
    void KeyDown(Key key) override { FormKeyDown(key); }
    void MouseDown(folivo::MouseButton button, int x, int y) override { FormMouseDown(button, x, y); }
    void MouseUp(folivo::MouseButton button, int x, int y) override { FormMouseUp(button, x, y); }
    void MouseMove(int x, int y) override { FormMouseMove(x, y); }
    void CloseRequested() override;

private:
    // An error that escaped a screen: reported, then back to the title.
    void RecoverFromScreenError(const std::string& message);
};

}  // namespace folivo
