#pragma once

#include <optional>

#include "viewer/book/Book.h"
#include "viewer/screens/Screen.h"
#include "viewer/settings/Settings.h"

namespace folivo {

struct TReadingState;

// What the reading menu was closed with: reading goes on, or leaves for
// the title screen, or the program quits.
enum class TMenuAction { Read, Title, Quit };

struct TMenuChoice {
    TMenuAction Action = TMenuAction::Read;
    // The first page of the spread chosen in the thumbnail index the menu
    // opened, if any: reading goes on there.
    std::optional<int> Spread;
};

// The on-screen menu a right click opens while reading, with its top-left
// corner at (x, y), or as near it as keeps the whole panel on the screen:
// the thumbnail index, the page speed, the timer, stretched pages, the
// title screen and quitting. Returns what it was closed with; a quit
// returns at once, with nothing more drawn.
TMenuChoice ReadingMenu(const TScreenServices& services, const TBook& book, TViewerSettings& settings,
                        TReadingState& reading, int x, int y);

}  // namespace folivo
