// Zelkit, the book maker: the program entry. Makes the forms, shows the
// main window and the start menu over it, then runs the event loop.
//
//   Zelkit [FILE...]
//
// Files named on the command line (as a file manager opens them) are taken
// as one drop once the start menu has been answered.

#include <exception>

#include <QApplication>
#include <QMessageBox>

#include "core/fs/DriveMap.h"
#include "core/fs/ProgramFolder.h"
#include "maker/form/Form1.h"
#include "maker/form/Form2.h"
#include "maker/form/Form3.h"
#include "maker/form/Form4.h"
#include "qtshared/JapaneseQtTexts.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    folivo::UseJapaneseQtTexts(application);
    try {
        zelkit::TForm1 form1;
        form1.FormCreate();
        form1.PlacementFile = folivo::ConfigFolder() / "zelkit.ini";
        form1.RestorePlacement();
        zelkit::TForm2 form2(form1);
        zelkit::TForm3 form3(&form1);
        zelkit::TForm4 form4(form1);
        form1.Form2 = &form2;
        form1.Form3 = &form3;
        form1.Form4 = &form4;

        form1.show();
        form2.exec();
        // Qt has taken its own options out of argv by now.
        form1.DropLater(folivo::CommandLineFiles(argc, argv));
        return application.exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Zelkit"), QString::fromUtf8(error.what()));
        return 1;
    }
}
