#pragma once

// Zelkit's main window for the drop benchmarks: the start menu has chosen a
// left-reading book, the page-mode dialog is answered with the choice
// given, and every message is counted rather than shown.

#include <QDialog>

#include "maker/form/Form1.h"
#include "maker/form/Form2.h"
#include "maker/form/Form3.h"

namespace zelkit::bench {

struct BenchMaker {
    zelkit::TForm1 form1;
    zelkit::TForm2 form2{form1};
    zelkit::TForm3 form3{&form1};
    int messages = 0;

    explicit BenchMaker(void (zelkit::TForm3::*pageModeAnswer)()) {
        form1.Form2 = &form2;
        form1.Form3 = &form3;
        form1.ShowModal = [this, pageModeAnswer](QDialog& dialog) {
            if (&dialog == &form3) (form3.*pageModeAnswer)();
            return 0;
        };
        form1.MessageBox = [this](QWidget*, const zelkit::TMessageRequest&) {
            ++messages;
            return QMessageBox::Ok;
        };
        form2.Image1Click();
    }
};

}  // namespace zelkit::bench
