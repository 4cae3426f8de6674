#include "maker/form/Form3.h"

#include <QCloseEvent>

#include "maker/form/MakerFonts.h"
#include "maker/model/PageMode.h"
#include "maker/widgets/HandlerGuard.h"
#include "maker/widgets/NormalStateOnly.h"
#include "maker/widgets/ScreenPlacement.h"
#include "maker/widgets/SimpleStatusBar.h"

namespace zelkit {

namespace {

constexpr int kOuterHeight = 371;
// The list gives up the strip above the two old buttons to "自動".
constexpr int kListHeight = 248;

}  // namespace

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("取り込み設定"));
    // Staying above every other window is what the dialog asks for each
    // time it is shown; Qt keeps that as a flag of the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    new TNormalStateOnly(*this);
    // Centred at the height it keeps.
    new TScreenPlacement(*this, [this] {
        FormResize();
        CentreOnScreen(*this);
    });
    setFont(PGothicFont(12));
    resize(315, 344);

    ListBox1 = new QListWidget(this);
    ListBox1->setFocusPolicy(Qt::NoFocus);
    Button3 = new QPushButton(QStringLiteral("自動"), this);
    Button3->setGeometry(16, 256, 281, 25);
    Button3->setCursor(Qt::PointingHandCursor);
    Button3->setDefault(true);
    connect(Button3, &QPushButton::clicked, this,
            [this] { RunHandler(this, ShowMessageBox, [this] { Button3Click(); }); });
    Button1 = new QPushButton(QStringLiteral("1ぺ－ジで表示"), this);
    Button1->setGeometry(16, 288, 129, 25);
    Button1->setCursor(Qt::PointingHandCursor);
    connect(Button1, &QPushButton::clicked, this,
            [this] { RunHandler(this, ShowMessageBox, [this] { Button1Click(); }); });
    Button2 = new QPushButton(QStringLiteral("2ぺ－ジで表示"), this);
    Button2->setGeometry(160, 288, 137, 25);
    Button2->setCursor(Qt::PointingHandCursor);
    connect(Button2, &QPushButton::clicked, this,
            [this] { RunHandler(this, ShowMessageBox, [this] { Button2Click(); }); });
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
}

void TForm3::Button1Click() {
    PageMode = kPageModeOnePage;
    accept();
}

void TForm3::Button2Click() {
    PageMode = kPageModeSpread;
    accept();
}

void TForm3::Button3Click() {
    PageMode = kPageModeAutomatic;
    accept();
}

void TForm3::FormShow() {
    raise();
    activateWindow();
    Button3->setFocus();
}

// The outer height, frame included, stays at the designed 371; only the
// width follows the user's drag.
void TForm3::FormResize() {
    if (isVisible()) {
        // Until the window manager has framed the dialog, its frame is taken
        // to be that of the main window it stands over: the same manager
        // draws both, and a height set from no frame at all would stay too
        // tall once the frame arrives.
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        const QWidget& framed = (!FrameKnown(*this) && owner && FrameKnown(*owner)) ? *owner : *this;
        const QMargins frame = FrameKnown(framed) ? FrameMargins(framed) : QMargins();
        const int frameExtra = frame.top() + frame.bottom();
        const int clientHeight = kOuterHeight - frameExtra;
        if (height() != clientHeight) resize(width(), clientHeight);
    }
    ListBox1->setGeometry(0, 0, width(), kListHeight);
    StatusBar1->setGeometry(0, height() - kStatusBarHeight, width(), kStatusBarHeight);
}

void TForm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
    FormResize();
}

void TForm3::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

void TForm3::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormResize();
}

void TForm3::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace zelkit
