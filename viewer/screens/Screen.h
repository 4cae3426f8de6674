#pragma once

// What every screen takes, and how a screen run from the screen-mode loop
// says which screen comes next.

#include "viewer/draw/DrawScreen.h"
#include "viewer/platform/MouseState.h"
#include "viewer/platform/Platform.h"

namespace folivo {

enum class TScreenMode { None = 0, Title = 1, Reading = 2 };

// The machine, the draw screen and the mouse as the form's handlers record
// it: the services every screen's loop draws, polls and presents with.
struct TScreenServices {
    Platform& machine;
    TDrawScreen& screen;
    TMouseState& mouse;

    // The display size of the draw screen.
    int Width() const { return screen.Width(); }
    int Height() const { return screen.Height(); }
};

}  // namespace folivo
