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

}  // namespace folivo
