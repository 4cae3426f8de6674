#pragma once

// The services the viewer's screens take from the machine, and nothing
// more. Every screen is a polling loop: draw a frame into the back buffer,
// Present it, ProcessMessages (where the form's key and mouse handlers run),
// and poll IsKeyDown. Two backends implement it: a Qt window and a headless
// one for tests; no screen asks which one it runs on.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "viewer/graphics/FontChoice.h"
#include "viewer/graphics/Rect.h"
#include "viewer/graphics/Surface.h"

namespace folivo {

enum class Key { Left, Right, Up, Down, Space, Enter, Backspace, Escape, Home, End, PageUp, PageDown, F11, Other };
enum class MouseButton { Left, Right, Middle };
enum class CursorShape { Default, HandPoint };

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct DisplayMode {
    bool fullScreen = false;
    int width = 640;
    int height = 480;
    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

// Where the window stands on the desktop while it is not full screen: its
// client area in screen coordinates, and whether it is maximised (then the
// rectangle is where it returns to).
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// A picture laid over the scaled back buffer at the display's own pixels:
// its top-left corner in the device pixels of the display's picture area.
struct PictureOnDisplay {
    const Surface* picture = nullptr;
    int x = 0;
    int y = 0;
};

// Where the form's handlers live: the backend calls these from
// ProcessMessages only, with positions in back-buffer pixels.
class InputHandler {
public:
    virtual ~InputHandler() = default;
    // A key was pressed; a held key's repeats are no presses.
    virtual void KeyDown(Key key) = 0;
    virtual void MouseDown(MouseButton button, int x, int y) = 0;
    virtual void MouseUp(MouseButton button, int x, int y) = 0;
    virtual void MouseMove(int x, int y) = 0;
    // The wheel turned by whole notches: positive towards the reader (down),
    // negative away. A fine-grained wheel's movement is added up into
    // notches first.
    virtual void WheelTurned(int notchesDown) { (void)notchesDown; }
    // Files were dropped on the window: host paths, in the order given.
    virtual void FilesDropped(const std::vector<std::string>& hostPaths) { (void)hostPaths; }
    // The window was closed by the window manager.
    virtual void CloseRequested() = 0;
};

// Thrown by EndProcess: it unwinds every screen loop up to the program
// entry, which returns the status.
struct ProcessEnded {
    int status = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    virtual void SetInputHandler(InputHandler* handler) = 0;

    // Shows the window, or the whole screen, for a back buffer of this size.
    virtual void SetDisplay(const DisplayMode& mode) = 0;
    virtual void HideDisplay() = 0;
    // The client area's top-left corner in screen coordinates.
    virtual void ClientOrigin(int& x, int& y) const = 0;
    // The window's place while it is shown as a window (a machine without
    // one has none), and a place to take whenever it is shown as one.
    virtual std::optional<WindowPlace> WindowPlacement() const { return std::nullopt; }
    virtual void PlaceWindow(const WindowPlace&) {}
    // The size in device pixels of the area the back buffer is shown in; 0
    // × 0 where the back buffer is shown at its own size.
    virtual void DisplayPixels(int& width, int& height) const { width = height = 0; }

    // Shows the part source of the back buffer, scaled to the display. Paced
    // presents come at most at the pacing rate, so an animation given in
    // pixels per frame runs at the same speed everywhere; a frame that
    // answers a key or a press goes at once. Unpaced presents never wait: a
    // display may show only the last of those that come within one of its
    // refreshes, at the latest by the next ProcessMessages that finds a
    // refresh due or by the return to paced presents. A frame left waiting
    // is shown from the back buffer as it is then: what is drawn after a
    // present is presented before the next ProcessMessages.
    virtual void Present(const Surface& backBuffer, const TRect& source) = 0;
    virtual void SetPacedPresents(bool paced) = 0;
    // Present, with pictures laid over the scaled back buffer.
    virtual void PresentWithPictures(const Surface& backBuffer, const TRect& source,
                                     const std::vector<PictureOnDisplay>& pictures) {
        (void)pictures;
        Present(backBuffer, source);
    }

    // Runs the handlers of every pending input event, then returns; after a
    // paced present, once the rest of its frame has passed or input came.
    virtual void ProcessMessages() = 0;
    // Whether a key is held down now.
    virtual bool IsKeyDown(Key key) const = 0;

    // How many things have come that may change what a screen draws: input
    // given to the handlers, keys let go, the display resized, dialogs
    // shown, wake-ups. A pass that finds the count as the pass before it
    // left it has seen nothing new.
    virtual std::uint64_t EventsSeen() const = 0;
    // ProcessMessages for a screen whose frame would not change by itself:
    // first waits, awake to input and spending no time, until something
    // comes that EventsSeen counts or the tick count reaches untilTick (none:
    // no time is due). Goes on at once when events or a wake-up are pending
    // or untilTick has come. The frame last presented stays on the display
    // meanwhile, and is shown again wherever the window is uncovered.
    virtual void WaitForEvents(std::optional<std::uint32_t> untilTick) = 0;
    // From any thread: ends the wait in progress, or else the next one at
    // once; work in the background calls it when it has a result to show.
    virtual void WakeUp() = 0;

    // Milliseconds since some fixed start; wraps like a 32-bit tick count.
    virtual std::uint32_t TickCount() const = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;

    virtual void SetCursor(CursorShape shape) = 0;

    // Modal dialogs over the display; texts are UTF-8.
    virtual MessageAnswer MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                                     MessageButtons buttons) = 0;
    // filter: "description|*.a; *.b|..." pairs; startFolder: the host folder
    // the dialog shows first, empty for the platform's choice. Returns the
    // chosen host path.
    virtual std::optional<std::string> OpenFileDialog(const std::string& filter, const std::string& startFolder) = 0;
    virtual std::optional<FontChoice> FontDialog(const FontChoice& initial) = 0;

    // Ends the program with this status: never returns.
    [[noreturn]] virtual void EndProcess(int status) = 0;
};

}  // namespace folivo
