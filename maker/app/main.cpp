// Zelkit, the book maker: the program entry. Makes the forms, shows the
// main window and the start menu over it, then runs the event loop.

#include <exception>

#include <QApplication>
#include <QMessageBox>

#include "maker/form/Form1.h"
#include "maker/form/Form2.h"
#include "maker/form/Form3.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    try {
        zelkit::TForm1 form1;
        form1.FormCreate();
        zelkit::TForm2 form2(form1);
        zelkit::TForm3 form3(&form1);
        // The group registration dialog is made here, after the page-mode
        // dialog, once the maker registers books in groups.
        form1.Form2 = &form2;
        form1.Form3 = &form3;

        form1.show();
        form2.exec();
        return application.exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Zelkit"), QString::fromUtf8(error.what()));
        return 1;
    }
}
