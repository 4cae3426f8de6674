/*
 * Offers three clickable pictures and passes the choice on to the main window. A click runs
 * through Form1's Guarded wrapper to its handler, which calls Choose with a book kind and a
 * matching prompt. Choose writes both into Form1's own entry list and status bar, so the menu
 * keeps no answer itself.
 */
#include "maker/form/Form2.h"

#include <QCloseEvent>

#include "maker/form/Form1.h"
#include "maker/widgets/NormalStateOnly.h"
#include "maker/widgets/ScreenPlacement.h"

namespace zelkit {

namespace {

// The widget takes the pixmap's own size, so the clickable area is exactly the picture. The parent
// owns it. Top 48 clears the heading, which ends at 39.
TClickableImage* MenuPicture(QWidget* parent, const char* resource, int left, std::function<void()> onClick) {
    auto* picture = new TClickableImage(parent);
    const QPixmap pixmap(QString::fromUtf8(resource));
    picture->setPixmap(pixmap);
    picture->setGeometry(left, 48, pixmap.width(), pixmap.height());
    picture->OnClick = std::move(onClick);
    return picture;
}

}  // namespace

TForm2::TForm2(TForm1& form1) : QDialog(&form1), FForm1(form1) {
    setWindowTitle(QStringLiteral("Zelkit"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Minimising this modal menu would hide the main window with it.
    new TNormalStateOnly(*this);
    new TScreenPlacement(*this, [this] { CentreOnScreen(*this); });
    setFixedSize(500, 192);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Label1 = new QLabel(QStringLiteral("Menu"), this);
    Label1->setGeometry(224, 0, 97, 39);
    QFont display;
    // Impact is a Windows face; a condensed bold sans stands in for it.
    display.setFamilies({QStringLiteral("Impact"), QStringLiteral("DejaVu Sans Condensed")});
    display.setPixelSize(32);
    display.setBold(true);
    display.setItalic(true);
    Label1->setFont(display);

    Image1 = MenuPicture(this, ":/menu/LeftReading.png", 24, FForm1.Guarded([this] { Image1Click(); }));
    Image2 = MenuPicture(this, ":/menu/RightReading.png", 192, FForm1.Guarded([this] { Image2Click(); }));
    Image3 = MenuPicture(this, ":/menu/Group.png", 360, FForm1.Guarded([this] { Image3Click(); }));
}

void TForm2::Image1Click() {
    Choose(folivo::TFileKind::fkBookLeft, "左読み(*.folvL)を作成します　画像ファイルをドラッグしてください！");
}

void TForm2::Image2Click() {
    Choose(folivo::TFileKind::fkBookRight, "右読み(*.folvR)を作成します　画像ファイルをドラッグしてください！");
}

void TForm2::Image3Click() {
    Choose(folivo::TFileKind::fkGroup,
           "グル－プ(*.gpa)を作成します　*.folvR or *.folvL or *.gpa をドラッグしてください！");
}

// accept() hides the menu but returns here, so the main window is shown and the list named before
// a caller waiting in exec() goes on. The text arrives as UTF-8.
void TForm2::Choose(folivo::TFileKind bookKind, const char* statusText) {
    FForm1.Entries.SetBookKind(bookKind);
    FForm1.StatusBar1->SetSimpleText(QString::fromUtf8(statusText));
    accept();
    FForm1.show();
    // "0": a list that has no file yet.
    FForm1.Entries.SetFileName("0");
}

// Drops close requests from the window manager, such as Alt+F4. accept() sends no close event, so
// a picture still closes the menu.
void TForm2::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace zelkit
