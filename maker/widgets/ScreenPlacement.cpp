#include "maker/widgets/ScreenPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace zelkit {

bool FrameKnown(const QWidget& window) { return window.frameGeometry() != window.geometry(); }

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // A window's position is that of its frame.
    const QRect area = screen->geometry();
    const QSize outer = window.frameGeometry().size();
    window.move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

TScreenPlacement::TScreenPlacement(QWidget& window, std::function<void()> place)
    : QObject(&window), FWindow(window), FPlace(std::move(place)) {
    FWindow.installEventFilter(this);
}

void TScreenPlacement::Place() {
    FPlacing = true;
    FPlace();
    FPlacing = false;
}

bool TScreenPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &FWindow || FPlacing) return false;
    switch (event->type()) {
        case QEvent::Show:
            Place();
            FAwaitingFrame = !FrameKnown(FWindow);
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ActivationChange:
        // A window under a modal one is never activated; it is painted.
        case QEvent::Paint:
            if (FAwaitingFrame && FrameKnown(FWindow)) {
                FAwaitingFrame = false;
                Place();
            }
            break;
        default:
            break;
    }
    return false;
}

}  // namespace zelkit
