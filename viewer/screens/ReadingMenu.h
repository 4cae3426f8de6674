#pragma once

#include <array>

#include "viewer/form/Settings.h"
#include "viewer/screens/Screen.h"

namespace folivo {

struct TReadingState;

// The reading menu's own state.
struct TReadingMenuState {
    bool MenuOptionsOpen = false;  // the menu shows its option page
    // Two groups of five rectangles the menu works in.
    std::array<std::array<std::array<int, 5>, 4>, 2> MenuScratch{};
};

// The on-screen menu a right click opens while reading, at (x, y). It sets
// the reading options (the timer, stretching, leaving for the title) and the
// page speed. Returns to reading.
void ReadingMenu(const TScreenServices& services, TViewerSettings& settings, TReadingState& reading, int x, int y);

}  // namespace folivo
