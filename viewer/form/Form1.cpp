#include "viewer/form/Form1.h"

#include <exception>

#include "core/fs/WinFiles.h"
#include "core/text/Cp932.h"
#include "viewer/form/ScreenImages.h"
#include "viewer/form/Settings.h"
#include "viewer/screens/ReadingLoop.h"
#include "viewer/screens/TitleScreen.h"

namespace folivo {

TForm1::TForm1(Platform& machine, std::filesystem::path programFolder)
    : machine(machine), ProgramHostFolder(std::move(programFolder)), DrawScreen(std::make_unique<TDrawScreen>(*this)) {
    DrawScreen->DisplayKind = 0;
    machine.SetInputHandler(this);
}

TForm1::~TForm1() { machine.SetInputHandler(nullptr); }

void TForm1::FormCreate() {
    // The plug-ins beside the program, found through the drive map like
    // every other path.
    Result<std::string> folder = HostToWin(ProgramHostFolder);
    if (folder) SusiePlugIn1.LoadPlugIns(*folder + "\\Plug-in\\*.spi");

    DrawScreen->DisplayKind = 1;
    Resolution = TResolution::R640x480;
    ScreenWidth = 640;
    ScreenHeight = 480;
    DrawScreen->Init();
    LoadScreenImages(*this);
    ScreenMode = 1;
    LoadSettings();
    ModeLoop();
}

void TForm1::ModeLoop() {
    for (;;) {
        try {
            if (ScreenMode == 1) {
                TitleScreen(*this);
            } else if (ScreenMode == 2) {
                ReadingLoop(*this);
            }
        } catch (const std::exception& error) {
            RecoverFromScreenError(error.what());
        }
        machine.ProcessMessages();
    }
}

void TForm1::RecoverFromScreenError(const std::string& message) {
    machine.MessageBox(message, "Folivo", MessageIcon::Error, MessageButtons::Ok);
    // Whatever screen failed, reading is over: back to the title with no
    // book held.
    TextFile.reset();
    DrawScreen->ReleasePages();
    Reading = 0;
    IndexRunning = 0;
    TitleRunning = 0;
    MouseButton = 0;
    ScreenMode = 1;
    machine.SetPacedPresents(true);
}

void TForm1::FormKeyDown(Key key) {
    if (key != Key::Escape) return;
    DrawScreen->Shutdown();
    machine.EndProcess(0);
}

void TForm1::CloseRequested() {
    // Closing the window is quitting: the same as Escape.
    FormKeyDown(Key::Escape);
}

void TForm1::FormMouseDown(folivo::MouseButton button, int x, int) {
    MouseButton = ScreenWidth / 2 < x ? 1 : 2;
    if (button == folivo::MouseButton::Right) MouseButton = 3;
}

void TForm1::FormMouseUp(folivo::MouseButton, int, int) { MouseButton = 0; }

void TForm1::FormMouseMove(int x, int y) {
    MouseX = x;
    MouseY = y;
}

void TForm1::SaveSettings() { folivo::SaveSettings(Settings, ProgramHostFolder, Resolution, machine); }

void TForm1::LoadSettings() {
    folivo::LoadSettings(Settings, ProgramHostFolder, Resolution);
    FontDialog1.name = cp932::ToUtf8ForDisplay(Settings.FontName);
}

}  // namespace folivo
