#pragma once

// Qt's keys and mouse buttons in the few terms the screens react to.

#include <optional>

#include <Qt>

#include "viewer/platform/Platform.h"

namespace folivo {

// Return and the keypad's Enter are one key to the screens.
Key KeyFromQt(int qtKey);

// Nothing for the extra buttons, which the screens never used.
std::optional<MouseButton> MouseButtonFromQt(Qt::MouseButton button);

// The wheel's movement in whole notches: a wheel that reports finer steps
// (a touchpad, a free-spinning wheel) turns a page once a notch's worth has
// added up, in either direction.
class WheelNotches {
public:
    // Takes one event's vertical angle (Qt's eighths of a degree, positive
    // away from the reader); returns the whole notches towards the reader
    // it completed.
    int Add(int angleDeltaY);

private:
    int eighths_ = 0;
};

}  // namespace folivo
