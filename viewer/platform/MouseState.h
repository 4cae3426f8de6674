#pragma once

namespace folivo {

// The button held down, as the form's handlers record it: the left and
// middle buttons count by the half of the screen they were pressed on.
enum class TMouseButton { None = 0, RightHalf = 1, LeftHalf = 2, Right = 3 };

// What the form's mouse handlers record and every screen polls.
struct TMouseState {
    TMouseButton MouseButton = TMouseButton::None;
    int MouseX = 0;
    int MouseY = 0;

    // A left or middle press, on either half.
    bool Pressed() const { return MouseButton == TMouseButton::RightHalf || MouseButton == TMouseButton::LeftHalf; }
};

}  // namespace folivo
