#pragma once

// The start menu: what is to be made, a left-reading book, a right-reading
// book or a group. Its answer, the book kind, goes to the main window's
// entry list, where it decides how dropped files are taken in, how the
// preview reads a row and which extension a saved file gets.

#include <QDialog>
#include <QLabel>

#include "core/book/FileKind.h"

#include "maker/widgets/ClickableImage.h"

namespace zelkit {

class TForm1;

class TForm2 : public QDialog {
public:
    explicit TForm2(TForm1& form1);

    void Image1Click();
    void Image2Click();
    void Image3Click();

    QLabel* Label1;
    TClickableImage* Image1;
    TClickableImage* Image2;
    TClickableImage* Image3;

protected:
    // The menu has no close box and no cancel: only a picture closes it.
    void closeEvent(QCloseEvent* event) override;
    void reject() override {}

private:
    void Choose(folivo::TFileKind bookKind, const char* statusText);

    TForm1& FForm1;
};

}  // namespace zelkit
