#pragma once

#include <cstdint>

#include "viewer/book/Book.h"
#include "viewer/screens/Screen.h"

namespace folivo {

struct TReadingState;

// One way of scrolling (up or down) as a key repeats: a press scrolls once
// at once, and only held on past a pause does it scroll again, every pass.
struct TScrollRepeat {
    bool Held = false;
    std::uint32_t HeldSince = 0;  // the tick of the press

    // Whether this pass scrolls, with the way asked for or not at `now`.
    bool Step(bool asked, std::uint32_t now);
};

// The thumbnail index's own state; every visit starts it afresh.
struct TThumbnailIndexState {
    bool IndexRunning = false;  // the index's loop runs while it is set
    int Scroll = 0;             // the page in the grid's first cell: a multiple of 6
    bool Scrolling = false;     // this pass was asked to scroll, whether it could or not
    TScrollRepeat Up, Down;
};

// The book as a grid of 6 × 5 thumbnails that scrolls a row at a time; a
// click on a pair of thumbnails jumps to that spread (the reading state's
// LeftPage and RightPage), Backspace goes back without one. Returns to
// reading, or to the menu that opened it.
void ThumbnailIndex(const TScreenServices& services, const TBook& book, TReadingState& reading);

}  // namespace folivo
