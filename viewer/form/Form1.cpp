#include "viewer/form/Form1.h"

#include <exception>

#include "core/archive/ArchiveFile.h"
#include "core/text/Cp932.h"
#include "viewer/form/LoadScreenImages.h"

namespace folivo {

namespace {

struct DisplaySize {
    int width, height;
};

DisplaySize SizeOf(TResolution resolution) {
    switch (resolution) {
        case TResolution::R800x600:
            return {800, 600};
        case TResolution::R1024x768:
            return {1024, 768};
        default:
            return {640, 480};
    }
}

}  // namespace

TForm1::TForm1(Platform& machine, std::filesystem::path programFolder)
    : machine(machine), ProgramHostFolder(std::move(programFolder)), DrawScreen(std::make_unique<TDrawScreen>(*this)) {
    machine.SetInputHandler(this);
}

TForm1::~TForm1() {
    // Pages still being decoded use the plug-ins, which go before the draw
    // screen does.
    DrawScreen->ReleasePages();
    machine.SetInputHandler(nullptr);
}

void TForm1::FormCreate() {
    // The plug-ins beside the program, then those of an install.
    for (const std::filesystem::path& folder : PlugInFolders(ProgramHostFolder)) SusiePlugIn1.LoadPlugInFolder(folder);

    ShowDisplay(TDisplayKind::Window, TResolution::R640x480);
    ScreenMode = TScreenMode::Title;
    LoadSettings();
    places_ = PlacesFile(SettingsFilePath(ProgramHostFolder).parent_path() / "Folivo.places");
    places_.Read();
    placesWritten_ = places_.Places().Serialize();
    ModeLoop();
}

void TForm1::ShowDisplay(TDisplayKind kind, TResolution resolution) {
    DrawScreen->DisplayKind = kind;
    Resolution = resolution;
    ScreenWidth = SizeOf(resolution).width;
    ScreenHeight = SizeOf(resolution).height;
    // A display that cannot be made ends the program at once, with nothing
    // said: there is nowhere to say it.
    if (!DrawScreen->Init() || !LoadScreenImages(*DrawScreen)) machine.EndProcess(0);
}

void TForm1::ChangeDisplay(TDisplayKind kind, TResolution resolution) {
    if (kind == TDisplayKind::FullScreen) {
        Settings.FullScreenResolution = resolution;
        Settings.FullScreenChosen = true;
    }
    // The settings are saved under the resolution being left.
    SaveSettings();
    // A page still read from a solid archive would hold the end for as long
    // as inflating up to it takes.
    EndArchiveReads();
    DrawScreen->Shutdown();
    ShowDisplay(kind, resolution);
    LoadSettings();
}

void TForm1::SwitchWindowAndFullScreen() {
    if (DrawScreen->DisplayKind == TDisplayKind::Window) {
        ChangeDisplay(TDisplayKind::FullScreen, Settings.FullScreenResolution);
    } else {
        ChangeDisplay(TDisplayKind::Window, TResolution::R640x480);
    }
}

void TForm1::ModeLoop() {
    for (;;) {
        try {
            switch (ScreenMode) {
                case TScreenMode::Title:
                    ScreenMode = TitleScreen(Services(), TitleParts());
                    break;
                case TScreenMode::Reading:
                    ScreenMode = ReadingLoop(Services(), Book, Settings, ReadingState, &Places());
                    SavePlaces();
                    break;
                case TScreenMode::None:
                case TScreenMode::Quit:
                case TScreenMode::OutOfMemory:
                    break;
            }
        } catch (const std::exception& error) {
            RecoverFromScreenError(error.what());
        }
        if (ScreenMode == TScreenMode::Quit) Quit();
        // The machine has no memory for a page: the program ends at once,
        // with nothing saved, as when no display can be made.
        if (ScreenMode == TScreenMode::OutOfMemory) machine.EndProcess(0);
        machine.ProcessMessages();
    }
}

void TForm1::RecoverFromScreenError(const std::string& message) {
    machine.MessageBox(message, "Folivo", MessageIcon::Error, MessageButtons::Ok);
    // Whatever screen failed, reading is over: back to the title with no
    // book held.
    TextFile.reset();
    DrawScreen->ReleasePages();
    Mouse.MouseButton = TMouseButton::None;
    ScreenMode = TScreenMode::Title;
    machine.SetPacedPresents(true);
}

void TForm1::FormKeyDown(Key key) {
    if (key == Key::Escape) Quit();
    if (key == Key::F11) Mouse.DisplaySwitchAsked = true;
    Mouse.KeyPressed(key);
}

void TForm1::WheelTurned(int notchesDown) { Mouse.WheelNotches += notchesDown; }

void TForm1::FilesDropped(const std::vector<std::string>& hostPaths) { Mouse.DroppedFiles = hostPaths; }

void TForm1::RememberPlace() {
    // Escape or the window's close while a book is read: the reading loop
    // never returns, so its place is taken here.
    if (ScreenMode == TScreenMode::Reading && !Book.Path.empty())
        Places().Remember(Book.Path, Book.Print, ReadingState.LeftPage);
}

void TForm1::SavePlaces() {
    if (places_.File().empty()) return;  // not started: nothing was read
    std::string now = places_.Places().Serialize();
    if (now == placesWritten_) return;
    const Status saved = places_.Write();
    if (saved) placesWritten_ = std::move(now);
    if (saved || placesWriteReported_) return;
    placesWriteReported_ = true;
    machine.MessageBox("読んでいた場所を保存できませんでした。\n" + saved.error().message, "Folivo",
                       MessageIcon::Warning, MessageButtons::Ok);
}

void TForm1::Quit() {
    RememberPlace();
    SavePlaces();
    SaveSettings();
    // A page still read from a solid archive would hold the end for as long
    // as inflating up to it takes.
    EndArchiveReads();
    DrawScreen->Shutdown();
    machine.EndProcess(0);
}

void TForm1::CloseRequested() {
    // Closing the window is quitting: the same as Escape.
    FormKeyDown(Key::Escape);
}

void TForm1::FormMouseDown(folivo::MouseButton button, int x, int) {
    Mouse.MouseButton = ScreenWidth / 2 < x ? TMouseButton::RightHalf : TMouseButton::LeftHalf;
    if (button == folivo::MouseButton::Right) Mouse.MouseButton = TMouseButton::Right;
}

void TForm1::FormMouseUp(folivo::MouseButton, int, int) { Mouse.MouseButton = TMouseButton::None; }

void TForm1::FormMouseMove(int x, int y) {
    Mouse.MouseX = x;
    Mouse.MouseY = y;
}

void TForm1::SaveSettings() {
    if (DrawScreen->DisplayKind == TDisplayKind::Window)
        if (std::optional<WindowPlace> place = machine.WindowPlacement()) Settings.Window = place;
    const Status saved = folivo::SaveSettings(Settings, ProgramHostFolder, Resolution);
    if (saved || settingsWriteReported_) return;
    settingsWriteReported_ = true;
    machine.MessageBox("設定を保存できませんでした。\n" + saved.error().message, "Folivo", MessageIcon::Warning,
                       MessageButtons::Ok);
}

void TForm1::LoadSettings() {
    folivo::LoadSettings(Settings, ProgramHostFolder, Resolution);
    if (DrawScreen->DisplayKind == TDisplayKind::Window && Settings.Window) machine.PlaceWindow(*Settings.Window);
    FontDialog1.name = cp932::ToUtf8ForDisplay(Settings.FontName);
}

}  // namespace folivo
