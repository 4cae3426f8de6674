#pragma once

// The page-mode dialog's answer, and where it cuts a picture: an entry line
// whose left edge is above 0 is a two-page spread that the viewer cuts at
// that edge.

namespace zelkit {

enum TPageMode : int {
    // The dialog never answered: every picture is one page.
    kPageModeNone = 0,
    kPageModeOnePage = 1,
    kPageModeSpread = 2,
    // A picture wider than tall is a spread, any other one page.
    kPageModeAutomatic = 3,
};

// The left edge of the entry line of a picture of that size: half its
// width (rounded down) for a spread, 0 for one page.
int SpreadCut(int pageMode, int width, int height);

}  // namespace zelkit
