#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "viewer/platform/Platform.h"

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
    // The keys that move through a book (the arrows, Page Up, Page Down,
    // Home and End), one entry a press, in the order pressed, while no
    // screen has taken them: a press during a turn waits for it to end, as
    // the wheel's notches do. A hand on the keys far ahead of the screen
    // is not followed past this many.
    static constexpr std::size_t kKeysKept = 64;
    std::deque<Key> KeysPressed;

    // Records a press of a key that moves through a book; others are not
    // kept.
    void KeyPressed(Key key) {
        const bool moves = key == Key::Left || key == Key::Right || key == Key::PageUp || key == Key::PageDown ||
                           key == Key::Home || key == Key::End;
        if (moves && KeysPressed.size() < kKeysKept) KeysPressed.push_back(key);
    }

    // A left or middle press, on either half.
    bool Pressed() const { return MouseButton == TMouseButton::RightHalf || MouseButton == TMouseButton::LeftHalf; }
    int TakeWheelNotches() { return std::exchange(WheelNotches, 0); }
};

}  // namespace folivo
