// Folivo: the program entry. Makes the Qt application and the window's
// machine, then runs the main form, which only comes back when the program
// ends.
//
//   Folivo [BOOK]
//
// A book named on the command line (as a file manager opens one) is opened
// from the title screen at once, as if it had been chosen with LOAD.

#include <QApplication>

#include "core/fs/ProgramFolder.h"
#include "core/ini/IniFile.h"
#include "qtshared/JapaneseQtTexts.h"
#include "viewer/form/Form1.h"
#include "viewer/platform/qt/QtPlatform.h"
#include "viewer/settings/Settings.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    folivo::UseJapaneseQtTexts(app);
    const std::filesystem::path programFolder = folivo::ProgramHostFolder();

    // How often a paced present may come; 0 leaves the display unpaced.
    const folivo::IniFile settings(folivo::SettingsFilePath(programFolder));
    folivo::QtPlatform machine(settings.ReadInteger("DISPLAY", "PresentsPerSecond", 60));

    folivo::TForm1 form(machine, programFolder);
    // Qt has taken its own options out of argv by now.
    const std::vector<std::filesystem::path> files = folivo::CommandLineFiles(argc, argv);
    if (!files.empty()) form.SetCommandLineBook(files.front().string());
    try {
        form.FormCreate();
    } catch (const folivo::ProcessEnded& end) {
        return end.status;
    }
    return 0;
}
