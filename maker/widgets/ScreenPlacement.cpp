#include "maker/widgets/ScreenPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace zelkit {

// A widget's own frameGeometry() comes from a copy of the frame taken at its
// last move or resize: when the window manager frames the window after both,
// as a busy one can, that copy stays empty for good. The window system's
// window reads the frame again whenever the window manager announces it.
QMargins FrameMargins(const QWidget& window) {
    const QWindow* native = window.windowHandle();
    return native ? native->frameMargins() : QMargins();
}

// While openbox builds a frame, its first 1 x 1 size can be read as a frame
// with sides below zero; a frame that does not surround the window is not
// known yet.
bool FrameKnown(const QWidget& window) {
    const QMargins frame = FrameMargins(window);
    return !frame.isNull() && frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const QMargins frame = FrameKnown(window) ? FrameMargins(window) : QMargins();
    const QSize outer = window.size().grownBy(frame);
    const QPoint outerTopLeft(area.x() + (area.width() - outer.width()) / 2,
                              area.y() + (area.height() - outer.height()) / 2);
    // Placed by its client area: move() would place the frame by the
    // widget's own copy of it, which can still be empty.
    window.setGeometry(QRect(outerTopLeft + QPoint(frame.left(), frame.top()), window.size()));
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
