#include "Input.h"

#include <stdexcept>

namespace realwindow {

namespace {

std::string Number(int n) { return std::to_string(n); }

// A tool that waits for the window manager (windowactivate --sync) can
// take many seconds on a busy machine.
constexpr Bound kToolBound{60000};

}  // namespace

void Input::Xdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    const ToolResult result =
        RunTool(arguments, {"PATH=/usr/local/bin:/usr/bin:/bin", "DISPLAY=" + displayName_}, kToolBound);
    if (result.timedOut || !result.status.exited || result.status.code != 0) {
        std::string command;
        for (const std::string& a : arguments) command += a + " ";
        throw std::runtime_error("xdotool failed (" +
                                 (result.timedOut ? std::string("no answer") : Describe(result.status)) +
                                 "): " + command);
    }
}

// No --sync: it waits for a motion, and there is none when the pointer is
// already there. The server takes one client's fake events in order, so the
// press still comes after the move.
void Input::MoveTo(QPoint screen) { Xdotool({"mousemove", Number(screen.x()), Number(screen.y())}); }

void Input::Click(QPoint screen, int button) {
    Xdotool({"mousemove", Number(screen.x()), Number(screen.y()), "click", Number(button)});
}

void Input::Press(int button) { Xdotool({"mousedown", Number(button)}); }

void Input::Release(int button) { Xdotool({"mouseup", Number(button)}); }

void Input::Glide(QPoint from, QPoint to, int steps) {
    std::vector<std::string> moves;
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / steps;
        // A short sleep lets the drag source see each step.
        moves.insert(moves.end(), {"mousemove", Number(at.x()), Number(at.y()), "sleep", "0.05"});
    }
    Xdotool(moves);
}

void Input::Key(const std::string& name) { Xdotool({"key", "--clearmodifiers", name}); }

void Input::Type(const std::string& text) { Xdotool({"type", "--delay", "12", "--clearmodifiers", text}); }

void Input::Activate(WindowId window) { Xdotool({"windowactivate", "--sync", std::to_string(window)}); }

void Input::MoveWindow(WindowId window, QPoint topLeft) {
    Xdotool({"windowmove", std::to_string(window), Number(topLeft.x()), Number(topLeft.y())});
}

void Input::ResizeWindow(WindowId window, QSize clientSize) {
    Xdotool({"windowsize", std::to_string(window), Number(clientSize.width()), Number(clientSize.height())});
}

}  // namespace realwindow
