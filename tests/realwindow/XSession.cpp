/*
 * Runs a private X display for tests and reads it back. Start launches Xvfb, learns its display
 * number through a pipe, connects, launches openbox and waits until a new window is really
 * managed; where it gives no session, whyNot holds the reason. From then on the queries read
 * properties and attributes over that one connection, AskToClose sends a request to the window
 * manager, and Shot copies screen pixels into a QImage. X errors are ignored, so callers must
 * expect empty results for a window that has vanished.
 */
#include "XSession.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "Poll.h"

namespace realwindow {

namespace {

// Our connection must not end the test program when a window it asks
// about has just gone away.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Reads the display number that Xvfb writes, once it accepts clients.
std::optional<int> ReadDisplayNumber(int fd, Bound bound) {
    // The number may arrive in pieces, so text grows until the newline shows that it is whole.
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (text.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Measured anew on each round, so several short reads together still keep to the one
        // bound.
        if (left.count() <= 0) return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        // A timeout or an interrupted wait goes back to the deadline check, which decides whether
        // to go on.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[32];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // End of file means that no writer is left and the number will never come.
        if (n <= 0) return std::nullopt;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return std::stoi(text);
}

// Reads a property of 32-bit items, at most 1024 of them. The result is empty when the window is
// gone, the property is not set or its type is another, so callers test for empty and need no
// separate error path.
std::vector<unsigned long> CardinalProperty(Display* display, WindowId window, const char* name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type, &actualType,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            // Xlib hands out 32-bit items as an array of long, even where a long has 64 bits, so
            // the data must be read as longs and not as 32-bit integers.
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            values.assign(longs, longs + count);
        }
        XFree(data);
    }
    return values;
}

// The text counterpart of CardinalProperty, with the same empty result on failure. The length is
// asked for in units of four bytes, so 4096 allows 16384 bytes of text.
std::string TextProperty(Display* display, WindowId window, const char* name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type, &actualType,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        // The text is taken by its count, so it keeps its bytes as they are.
        if (format == 8) text.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    return text;
}

// Tells only that a window manager has announced itself on the root window, which comes before it
// handles new windows; ProbeManaged tests for that.
bool WindowManagerRunning(Display* display) {
    return !CardinalProperty(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
}

// Openbox names itself on the display before it answers new windows, and a
// window mapped in that gap stays unframed and unlisted for good (a program
// started then never gets its frame). A window of our own, mapped and seen
// in the client list, shows that it answers; one mapped too early is given
// up and another tried.
bool ProbeManaged(Display* display, std::chrono::milliseconds bound) {
    const Window root = DefaultRootWindow(display);
    const Window probe = XCreateSimpleWindow(display, root, 0, 0, 8, 8, 0, 0, 0);
    XStoreName(display, probe, "window manager probe");
    XMapWindow(display, probe);
    XFlush(display);
    const bool managed = PollUntil(
        [&] {
            for (unsigned long id : CardinalProperty(display, root, "_NET_CLIENT_LIST", XA_WINDOW))
                if (id == probe) return true;
            return false;
        },
        bound);
    // Destroyed whether it was managed or not, and synced, so that the server has dropped this
    // probe before the next one is made.
    XDestroyWindow(display, probe);
    XSync(display, False);
    return managed;
}

bool WindowManagerManagesWindows(Display* display) {
    // Each try maps a new window and gives it two seconds, because a window that was mapped too
    // early would not be listed however long one waited.
    return PollUntil([&] { return ProbeManaged(display, std::chrono::milliseconds(2000)); }, XSession::kStartBound);
}

}  // namespace

std::unique_ptr<XSession> XSession::Start(const std::filesystem::path& workFolder, std::string& whyNot,
                                         QSize screen) {
    for (const char* tool : {"Xvfb", "openbox", "xdotool"}) {
        if (FindOnPath(tool).empty()) {
            whyNot = std::string(tool) + " is not installed (tools/packages.sh lists it)";
            return nullptr;
        }
    }
    std::unique_ptr<XSession> session(new XSession);
    session->screen_ = screen;
    std::filesystem::create_directories(workFolder);
    // mkdtemp writes the chosen name over the six X characters, so it needs a buffer of our own
    // that it may change.
    std::string pattern = (workFolder / "session-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        whyNot = "cannot make a folder below " + workFolder.string();
        return nullptr;
    }
    const std::filesystem::path logFolder = pattern;
    int fds[2];
    // Both ends close on exec, so that no other program started from here inherits them. An
    // inherited write end would keep the reader from seeing end of file.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        whyNot = "no pipe for Xvfb";
        return nullptr;
    }
    // -displayfd takes the first free display number, so parallel runs
    // never meet on one display.
    Launch server{
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
         std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24", "-nolisten", "tcp", "-noreset"},
        {"PATH=/usr/local/bin:/usr/bin:/bin"},
        {},
        logFolder / "Xvfb.log"};
    // Xvfb gets this descriptor's number on its command line, so this one end has to stay open in
    // the child in spite of O_CLOEXEC.
    server.keepOpenFd = fds[1];
    try {
        session->server_ = std::make_unique<ChildProcess>(server);
    } catch (const std::exception& error) {
        ::close(fds[0]);
        ::close(fds[1]);
        whyNot = error.what();
        return nullptr;
    }
    ::close(fds[1]);
    // Our copy of the write end is closed before reading. A server that dies early then shows as
    // end of file at once, and not only after the whole bound.
    const std::optional<int> number = ReadDisplayNumber(fds[0], kStartBound);
    ::close(fds[0]);
    if (!number) {
        whyNot = "Xvfb did not start (see " + (logFolder / "Xvfb.log").string() + ")";
        return nullptr;
    }
    session->displayName_ = ":" + std::to_string(*number);

    // The handler holds for the whole process, not for one connection. Xlib's default handler
    // would end the program on the first error.
    XSetErrorHandler(IgnoreXError);
    session->display_ = XOpenDisplay(session->displayName_.c_str());
    if (session->display_ == nullptr) {
        whyNot = "cannot connect to Xvfb on " + session->displayName_;
        return nullptr;
    }
    // Home and configuration lie in the session's folder, so openbox is not pointed at the user's
    // own settings.
    const std::filesystem::path home = logFolder / "wm-home";
    std::filesystem::create_directories(home);
    Launch windowManager{{"openbox", "--sm-disable"},
                         {"PATH=/usr/local/bin:/usr/bin:/bin", "DISPLAY=" + session->displayName_,
                          "HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / "config").string()},
                         {},
                         logFolder / "openbox.log"};
    try {
        session->windowManager_ = std::make_unique<ChildProcess>(windowManager);
    } catch (const std::exception& error) {
        whyNot = error.what();
        return nullptr;
    }
    // The order matters: the probe is worth mapping only once the window manager has announced
    // itself.
    if (!PollUntil([&] { return WindowManagerRunning(session->display_); }, kStartBound) ||
        !WindowManagerManagesWindows(session->display_)) {
        whyNot = "openbox did not take the display (see " + (logFolder / "openbox.log").string() + ")";
        return nullptr;
    }
    // Set last, on success only. A session given up earlier is destroyed with an empty logFolder_,
    // so its logs stay on disk for the reader of whyNot.
    session->logFolder_ = logFolder;
    return session;
}

// A picture of the screen's size in memory the server shares.
struct XSession::SharedImage {
    // The image made by XShmCreateImage keeps a pointer to this record, so the two live together
    // on the heap, where the record's address stays the same when the owning pointer is moved.
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
};

XSession::XSession() = default;

XSession::~XSession() {
    if (shared_) {
        // The server lets go first, and the sync makes sure that it has done so before our own
        // side is detached.
        XShmDetach(display_, &shared_->segment);
        XSync(display_, False);
        shmdt(shared_->segment.shmaddr);
        // The pixels were the segment just detached, not heap memory, so the pointer is cleared
        // before the image record is destroyed.
        shared_->image->data = nullptr;
        XDestroyImage(shared_->image);
    }
    if (display_ != nullptr) XCloseDisplay(display_);
    // The window manager goes first, so that nothing tries to talk to a
    // display that has just gone.
    windowManager_.reset();
    server_.reset();
    std::error_code ignored;
    if (!logFolder_.empty()) std::filesystem::remove_all(logFolder_, ignored);
}

// Describes the windows in the window manager's list, in its order. A window can vanish between
// the list and the questions about it; it then stays in the result with an empty title and
// viewable false.
std::vector<ClientWindow> XSession::Clients() {
    std::vector<ClientWindow> clients;
    for (unsigned long id : CardinalProperty(display_, DefaultRootWindow(display_), "_NET_CLIENT_LIST", XA_WINDOW)) {
        ClientWindow client;
        client.id = id;
        const auto pid = CardinalProperty(display_, id, "_NET_WM_PID", XA_CARDINAL);
        if (!pid.empty()) client.pid = static_cast<long>(pid[0]);
        client.title = TextProperty(display_, id, "_NET_WM_NAME", XInternAtom(display_, "UTF8_STRING", False));
        // Older programs set only WM_NAME, whose type varies, so any type is accepted there.
        if (client.title.empty()) client.title = TextProperty(display_, id, "WM_NAME", AnyPropertyType);
        XWindowAttributes attributes;
        // IsViewable asks that the window and all its ancestors are mapped, so a window inside a
        // hidden frame does not count.
        client.viewable = XGetWindowAttributes(display_, id, &attributes) != 0 && attributes.map_state == IsViewable;
        clients.push_back(std::move(client));
    }
    return clients;
}

// The attributes give a position relative to the parent, which is the frame once the window is
// managed. The window's own corner is therefore translated to the root; a vanished window gives an
// empty rectangle.
QRect XSession::ClientArea(WindowId window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes) == 0) return {};
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return QRect(x, y, attributes.width, attributes.height);
}

std::optional<FrameExtents> XSession::Frame(WindowId window) {
    const auto values = CardinalProperty(display_, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    // The property holds left, right, top and bottom. Before the window manager has set it there
    // are no values, which is told apart from a frame of zero width.
    if (values.size() != 4) return std::nullopt;
    return FrameExtents{static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                        static_cast<int>(values[3])};
}

WindowId XSession::ActiveWindow() {
    const auto values = CardinalProperty(display_, DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return values.empty() ? 0 : values[0];
}

QPoint XSession::Pointer() {
    Window root = 0, child = 0;
    int x = 0, y = 0, inX = 0, inY = 0;
    unsigned int buttons = 0;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &inX, &inY, &buttons);
    return {x, y};
}

// Asks the window manager to close the window, as a click in a taskbar would, and returns without
// waiting. The program may still refuse or ask its user, so a caller has to watch for the window
// to go.
void XSession::AskToClose(WindowId window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2;  // from a pager or taskbar: a user's request
    // Sent to the root with the substructure masks, since that is where a window manager listens
    // for such requests.
    XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // No reply is awaited, so without the flush the request could stay in Xlib's buffer.
    XFlush(display_);
}

namespace {

// A picture of the screen's size in memory shared with the server, or
// nothing where the server offers none. The segment is marked for removal
// at once: it goes when both sides have let go of it.
bool AttachShared(Display* display, int width, int height, XShmSegmentInfo& segment, XImage*& image) {
    if (!XShmQueryExtension(display)) return false;
    const int screen = DefaultScreen(display);
    // Made without pixels: the image is needed first because its bytes_per_line, padding included,
    // sets the size of the segment.
    image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap, nullptr,
                            &segment, width, height);
    if (image == nullptr) return false;
    segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
    // A failed shmget is given the same value that shmat returns on failure, so one test below
    // covers both.
    void* memory = segment.shmid < 0 ? reinterpret_cast<void*>(-1) : shmat(segment.shmid, nullptr, 0);
    bool attached = false;
    if (memory != reinterpret_cast<void*>(-1)) {
        segment.shmaddr = image->data = static_cast<char*>(memory);
        segment.readOnly = False;
        attached = XShmAttach(display, &segment);
        // The server has to handle the attach before the segment is marked for removal below.
        XSync(display, False);
    }
    if (segment.shmid >= 0) shmctl(segment.shmid, IPC_RMID, nullptr);
    if (attached) return true;
    if (memory != reinterpret_cast<void*>(-1)) shmdt(memory);
    // On failure the memory is let go, the image destroyed and the caller's pointer cleared, so
    // nothing is left to clean up.
    image->data = nullptr;
    XDestroyImage(image);
    image = nullptr;
    return false;
}

}  // namespace

// The screen's pixels: through the shared picture, made on the first
// shot, where the server offers shared memory; else a picture of their
// own, which the caller destroys.
XImage* XSession::Grab(int width, int height) {
    const Window root = DefaultRootWindow(display_);
    if (!shared_ && !sharedTried_) {
        // Noted before the attempt, so a server without shared memory is asked once and not at
        // every shot.
        sharedTried_ = true;
        auto shared = std::make_unique<SharedImage>();
        if (AttachShared(display_, width, height, shared->segment, shared->image)) shared_ = std::move(shared);
    }
    // The shared picture is overwritten by each shot, so its pixels must be copied before the
    // next. If the server refuses this one, the plain request below still serves.
    if (shared_ && XShmGetImage(display_, root, shared_->image, 0, 0, AllPlanes)) return shared_->image;
    return XGetImage(display_, root, 0, 0, width, height, AllPlanes, ZPixmap);
}

QImage XSession::Shot() {
    XImage* image = Grab(screen_.width(), screen_.height());
    if (image == nullptr) return {};
    QImage shot = ToQImage(image);
    // The shared picture belongs to the session and is used again; only one from XGetImage is
    // destroyed here.
    if (!shared_ || image != shared_->image) XDestroyImage(image);
    return shot;
}

QImage XSession::Shot(const QRect& part) {
    // Clipped because XGetImage fails on an area that reaches beyond the screen. The result starts
    // at the clipped corner: a part of 30 × 30 at (-10, 5) gives 20 × 30 pixels from (0, 5).
    const QRect on = part.intersected(QRect(QPoint(0, 0), screen_));
    if (on.isEmpty()) return {};
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), on.x(), on.y(), static_cast<unsigned>(on.width()),
                              static_cast<unsigned>(on.height()), AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    QImage shot = ToQImage(image);
    XDestroyImage(image);
    return shot;
}

QImage XSession::ToQImage(XImage* image) {
    const int width = image->width, height = image->height;
    QImage shot(width, height, QImage::Format_RGB32);
    // With these masks and this byte order a pixel lies in memory as Format_RGB32 does on a
    // little-endian machine, so whole rows can be copied; other layouts go pixel by pixel.
    const bool likeQt = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xFF0000 &&
                        image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    for (int y = 0; y < height; ++y) {
        if (likeQt) {
            // Rows are found by bytes_per_line and scanLine, as either image may pad its rows;
            // only the width's own four bytes per pixel are copied.
            std::memcpy(shot.scanLine(y), image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line,
                        static_cast<std::size_t>(width) * 4);
            // The padding byte of the screen's pixels is no alpha.
            auto* row = reinterpret_cast<QRgb*>(shot.scanLine(y));
            for (int x = 0; x < width; ++x) row[x] |= 0xFF000000u;
            continue;
        }
        auto* row = reinterpret_cast<QRgb*>(shot.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // XGetPixel takes care of byte order and pixel size. The masks and shifts then split
            // the value: 0x123456 gives red 0x12, green 0x34 and blue 0x56.
            const unsigned long pixel = XGetPixel(image, x, y);
            row[x] =
                qRgb(static_cast<int>((pixel & image->red_mask) >> 16),
                     static_cast<int>((pixel & image->green_mask) >> 8), static_cast<int>(pixel & image->blue_mask));
        }
    }
    return shot;
}

}  // namespace realwindow
