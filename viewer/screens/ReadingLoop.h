#pragma once

#include <cstdint>
#include <optional>

#include "core/places/ReadingPlaces.h"
#include "viewer/book/Book.h"
#include "viewer/screens/ReadingMenu.h"
#include "viewer/screens/Screen.h"
#include "viewer/screens/ThumbnailIndex.h"
#include "viewer/settings/Settings.h"

namespace folivo {

// Which page is turning: the one on the left-hand or the right-hand half.
enum class TTurnDirection { None = 0, LeftHand = 1, RightHand = 2 };

// The page-turn animation: the leaf is set up, folds to the spine and opens
// on the other half.
enum class TTurnState { Start = 1, FoldRight = 2, OpenLeft = 3, FoldLeft = 4, OpenRight = 5 };

// The reading loop's state: the pages shown, the turn, and the options the
// reading menu sets. The options are kept from one book to the next.
struct TReadingState {
    bool Reading = false;  // the loop runs while it is set
    TTurnDirection TurnDirection = TTurnDirection::None;
    TTurnState TurnState = TTurnState::Start;
    int LeftPage = 0;
    int RightPage = 0;
    int MovingPage = 0;  // the page of the turning leaf

    // Set by the reading menu.
    bool AutoTurn = false;      // a page turns by itself every 3000 ms
    bool StretchPages = false;  // every page fills its half of the screen
    // The tick count at which the next automatic turn is due; none before
    // the first, which is then due at once.
    std::optional<std::uint32_t> NextAutoTurn;
};

// Two facing pages and the page turn, until the reading menu leaves for the
// title screen, which comes next, and every page surface is released; or
// until it quits, which returns Quit at once. A book or group dropped on
// the window, or F11, leaves for the title screen the same way, the drop
// left for it to open (F11 leaves the book itself, to be opened again at
// the new size). With places, the book opens where it was left, and its
// place is remembered however reading ends.
TScreenMode ReadingLoop(const TScreenServices& services, const TBook& book, TViewerSettings& settings,
                        TReadingState& state, ReadingPlaces* places = nullptr);

}  // namespace folivo
