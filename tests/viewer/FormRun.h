#pragma once

// The whole viewer on the headless machine: a program folder of its own,
// the settings file in it, and a script of input. Run() goes through
// start-up and the screen loops until the script ends the program.

#include <filesystem>
#include <functional>
#include <optional>

#include "TempTree.h"
#include "Form1TestAccess.h"
#include "viewer/platform/headless/HeadlessPlatform.h"

namespace folivo::testing {

class FormRun {
public:
    FormRun() : programFolder(tree.Folder("program")), form(machine, programFolder) { machine.SetPresentLimit(2000); }

    // Runs start-up and the screens; returns the exit status.
    std::optional<int> Run() {
        try {
            form.FormCreate();
        } catch (const ProcessEnded& end) {
            return end.status;
        }
        return std::nullopt;
    }

    std::filesystem::path SettingsFile() const { return programFolder / "Folivo.ini"; }

    // A left press held from one frame to another.
    void Click(int x, int y, int atFrame, int frames = 1) {
        machine.AtFrame(atFrame, HeadlessPlatform::Input::Move(x, y));
        machine.AtFrame(atFrame, HeadlessPlatform::Input::Down(MouseButton::Left, x, y));
        machine.AtFrame(atFrame + frames, HeadlessPlatform::Input::Up(MouseButton::Left, x, y));
    }
    void Escape(int atFrame) { machine.AtFrame(atFrame, HeadlessPlatform::Input::Press(Key::Escape)); }

    TempTree tree;
    std::filesystem::path programFolder;
    HeadlessPlatform machine;
    TForm1 form;
};

}  // namespace folivo::testing
