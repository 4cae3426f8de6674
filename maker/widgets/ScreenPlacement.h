#pragma once

// Places a top-level window by its outer rectangle, frame included, as a
// Windows form is placed. On X11 the window manager's frame is known only
// once the window is mapped, so the placement runs when the window is
// shown and once more when its frame first becomes known. The frame can
// arrive without an event to the window (a busy window manager reparents
// after the last configure), so until then it is also looked for on a timer.

#include <functional>

#include <QMargins>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace zelkit {

// The window manager's frame around the window as the window system
// reports it now; empty while the window has none.
QMargins FrameMargins(const QWidget& window);

// True once the window manager's frame around the window is known.
bool FrameKnown(const QWidget& window);

// Moves the window so that its outer rectangle is centred on its screen.
void CentreOnScreen(QWidget& window);

class TScreenPlacement : public QObject {
public:
    // place runs on each showing of window and once more when the frame
    // arrives; the placement lives as long as the window.
    TScreenPlacement(QWidget& window, std::function<void()> place);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    void PlaceOnceFramed();

    QWidget& FWindow;
    std::function<void()> FPlace;
    QTimer FFrameWatch;
    int FFrameChecksLeft = 0;
    bool FAwaitingFrame = false;
    bool FPlacing = false;
};

}  // namespace zelkit
