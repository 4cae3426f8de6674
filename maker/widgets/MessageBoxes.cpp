#include "maker/widgets/MessageBoxes.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace zelkit {

namespace {

// The share of the screen's height the text may take; the rest is for the
// frame, the buttons and the margins.
constexpr int kTextShareOfScreen = 60;

// Text taller than the screen allows (a list of files not taken in) scrolls
// inside the box, so the box and its buttons stay on the screen. Qt names
// the box's text label, and the box sizes itself to what its layout holds.
void ScrollTallText(QMessageBox& box, const QWidget* parent) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!label || !grid || !screen) return;
    const int room = screen->availableGeometry().height() * kTextShareOfScreen / 100;
    if (label->sizeHint().height() <= room) return;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
    grid->removeWidget(label);
    auto* area = new QScrollArea(&box);
    area->setObjectName(QStringLiteral("zelkit_msgbox_scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setWidget(label);
    area->setMinimumSize(label->sizeHint().width() + area->verticalScrollBar()->sizeHint().width(), room);
    area->setMaximumHeight(room);
    grid->addWidget(area, row, column, rowSpan, columnSpan);
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const TMessageRequest& request) {
    auto box = std::make_unique<QMessageBox>(request.icon, request.title, request.text, request.buttons, parent);
    for (const auto& [button, text] : request.buttonTexts)
        if (QAbstractButton* shown = box->button(button)) shown->setText(text);
    if (request.defaultButton != QMessageBox::NoButton) box->setDefaultButton(request.defaultButton);
    if (request.buttons.testFlag(QMessageBox::Cancel))
        box->setEscapeButton(QMessageBox::Cancel);
    else if (request.buttons.testFlag(QMessageBox::No))
        box->setEscapeButton(QMessageBox::No);
    ScrollTallText(*box, parent);
    return box;
}

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, const TMessageRequest& request) {
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(parent, request);
    return static_cast<QMessageBox::StandardButton>(box->exec());
}

}  // namespace zelkit
