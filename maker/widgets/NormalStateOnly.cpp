/*
 * Takes the minimise and maximise buttons off a dialog's frame and, through an event filter,
 * reverses such a state when it arrives all the same. The filter only queues the reversal and lets
 * the event pass on.
 */
#include "maker/widgets/NormalStateOnly.h"

#include <QEvent>
#include <QTimer>

namespace zelkit {

namespace {

constexpr Qt::WindowStates kRefused = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

TNormalStateOnly::TNormalStateOnly(QWidget& dialog) : QObject(&dialog), FDialog(dialog) {
    FDialog.setWindowFlags((FDialog.windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                           ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    FDialog.installEventFilter(this);
}

bool TNormalStateOnly::eventFilter(QObject* watched, QEvent* event) {
    // The reversal causes a state change of its own, but by then no refused bit is left, so it
    // does not start another.
    if (watched == &FDialog && event->type() == QEvent::WindowStateChange && (FDialog.windowState() & kRefused)) {
        // Undone once the manager has finished the change it announced.
        QTimer::singleShot(0, &FDialog, [this] {
            if (QWidget* owner = FDialog.parentWidget(); owner && owner->window()->isMinimized())
                owner->window()->showNormal();
            // Clears the refused bits alone; others, such as Qt::WindowActive, are kept.
            FDialog.setWindowState(FDialog.windowState() & ~kRefused);
            if (FDialog.isVisible()) {
                FDialog.raise();
                FDialog.activateWindow();
            }
        });
    }
    return false;
}

}  // namespace zelkit
