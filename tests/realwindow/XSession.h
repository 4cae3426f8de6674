#pragma once

// A private X display for the real-window cases: Xvfb on the first free
// display number, openbox managing its windows, and a connection of our
// own to read window geometry and the screen's pixels.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "ChildProcess.h"

typedef struct _XDisplay Display;
typedef struct _XImage XImage;

namespace realwindow {

using WindowId = unsigned long;

// A window that the window manager manages, as it lists it.
struct ClientWindow {
    WindowId id = 0;
    long pid = 0;       // 0 when the program did not say
    std::string title;  // UTF-8
    bool viewable = false;
};

// Sizes the window manager adds around a client area.
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};

class XSession {
public:
    // The screen most cases run on.
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1024;

    // A running session with a screen of the given size, or nullptr with
    // the reason in whyNot. Its logs go to a folder of its own below
    // workFolder, which is removed when the session ends and kept when it
    // cannot start.
    static std::unique_ptr<XSession> Start(const std::filesystem::path& workFolder, std::string& whyNot,
                                           QSize screen = {kScreenWidth, kScreenHeight});
    // How long the server and the window manager may take to come up on a
    // busy machine.
    static constexpr std::chrono::milliseconds kStartBound{60000};
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    const std::string& DisplayName() const { return displayName_; }
    QSize ScreenSize() const { return screen_; }

    // Every window the window manager manages, in the order it lists them.
    std::vector<ClientWindow> Clients();
    // The client area of a window, in screen coordinates.
    QRect ClientArea(WindowId window);
    std::optional<FrameExtents> Frame(WindowId window);
    // The window the window manager has given the focus, 0 for none.
    WindowId ActiveWindow();
    // Where the pointer is on the screen.
    QPoint Pointer();
    // What the window manager's close button does: asks the program to
    // close the window, which it may refuse.
    void AskToClose(WindowId window);
    // The whole screen as the display shows it now. Taken through shared
    // memory where the server offers it, so that taking it costs the
    // server a copy rather than a transfer of every pixel.
    QImage Shot();
    // A part of the screen, read straight over the connection: for a
    // small part, shot often, this costs the server far less than the
    // whole screen does.
    QImage Shot(const QRect& part);

private:
    struct SharedImage;
    XSession();
    XImage* Grab(int width, int height);
    static QImage ToQImage(XImage* image);

    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> windowManager_;
    Display* display_ = nullptr;
    std::string displayName_;
    QSize screen_;
    std::filesystem::path logFolder_;
    std::unique_ptr<SharedImage> shared_;
    bool sharedTried_ = false;
};

}  // namespace realwindow
