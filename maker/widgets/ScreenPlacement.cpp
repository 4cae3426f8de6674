#include "maker/widgets/ScreenPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace zelkit {

// While openbox builds a frame, Qt can read it as the frame window's first
// 1 × 1 size; a frame that does not surround the window is not known yet.
bool FrameKnown(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return frame != client && frame.contains(client);
}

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
    FFrameWatch.setInterval(25);
    connect(&FFrameWatch, &QTimer::timeout, this, [this] {
        if (--FFrameChecksLeft <= 0) FFrameWatch.stop();
        PlaceOnceFramed();
    });
}

// A minute at the least: a window manager on a busy machine can take many
// seconds to frame a window, and a window placed before its frame is known
// keeps a size that leaves the frame out. Only the first place is lost to a
// window manager slower than that, or to none at all.
constexpr int kFrameChecks = 2400;

void TScreenPlacement::PlaceOnceFramed() {
    if (!FAwaitingFrame || !FrameKnown(FWindow)) return;
    FAwaitingFrame = false;
    FFrameWatch.stop();
    Place();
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
            if (FAwaitingFrame) {
                FFrameChecksLeft = kFrameChecks;
                FFrameWatch.start();
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ActivationChange:
        // A window under a modal one is never activated; it is painted.
        case QEvent::Paint:
            PlaceOnceFramed();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace zelkit
