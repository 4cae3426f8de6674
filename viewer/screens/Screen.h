#pragma once

// What every screen takes, and how a screen run from the screen-mode loop
// says which screen comes next.

#include "viewer/draw/DrawScreen.h"
#include "viewer/platform/MouseState.h"
#include "viewer/platform/Platform.h"

namespace folivo {

// What comes after a screen: another screen, or the end of the program.
// Quit saves the settings first; OutOfMemory (the machine had no memory
// for a page, and the user has been told) ends it at once.
enum class TScreenMode { None = 0, Title = 1, Reading = 2, Quit, OutOfMemory };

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
