#pragma once

#include <string>
#include <utility>
#include <vector>

namespace folivo {

// The button held down, as the form's handlers record it: the left and
// middle buttons count by the half of the screen they were pressed on.
enum class TMouseButton { None = 0, RightHalf = 1, LeftHalf = 2, Right = 3 };

// What the form's mouse handlers record and every screen polls, with the
// wheel, the files dropped on the window and F11, which wait here until a
// screen that acts on them takes them.
struct TMouseState {
    TMouseButton MouseButton = TMouseButton::None;
    int MouseX = 0;
    int MouseY = 0;
    // Notches the wheel turned towards the reader (negative: away) that no
    // screen has taken yet.
    int WheelNotches = 0;
    // The files of the last drop (host paths) while no screen has taken them.
    std::vector<std::string> DroppedFiles;
    // F11 was pressed: the display is to go between the window and full
    // screen as soon as a screen that can switch it gets there.
    bool DisplaySwitchAsked = false;

    // A left or middle press, on either half.
    bool Pressed() const { return MouseButton == TMouseButton::RightHalf || MouseButton == TMouseButton::LeftHalf; }
    int TakeWheelNotches() { return std::exchange(WheelNotches, 0); }
};

}  // namespace folivo
