#pragma once

// The user's hands: pointer and keyboard through xdotool, which sends them
// through the X server as real devices would (XTEST), to whatever window
// is under the pointer or has the focus.

#include <string>
#include <vector>

#include <QPoint>
#include <QSize>

#include "ChildProcess.h"

namespace realwindow {

using WindowId = unsigned long;

class Input {
public:
    explicit Input(std::string displayName) : displayName_(std::move(displayName)) {}

    void MoveTo(QPoint screen);
    // Moves there, then presses and releases the button.
    void Click(QPoint screen, int button = 1);
    void Press(int button = 1);
    void Release(int button = 1);
    // Moves from where the pointer is to the point in even steps, as a hand
    // does; drags need the moves in between.
    void Glide(QPoint from, QPoint to, int steps);
    // A key by its X name: "Return", "Escape", "Left", "space".
    void Key(const std::string& name);
    // Text typed key by key into the window with the focus; ASCII types
    // reliably, other characters depend on remapping keys on the fly.
    void Type(const std::string& text);
    // Asks the window manager to raise and focus the window, and waits
    // until it has.
    void Activate(WindowId window);
    // Asks the window manager to move the window; it may take a moment.
    void MoveWindow(WindowId window, QPoint topLeft);
    // Asks the window manager to give the window this client size, as a
    // user does by dragging its edges.
    void ResizeWindow(WindowId window, QSize clientSize);

private:
    void Xdotool(std::vector<std::string> arguments);

    std::string displayName_;
};

}  // namespace realwindow
