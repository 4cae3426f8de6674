#pragma once

#include <array>

#include "viewer/form/Settings.h"
#include "viewer/graphics/FontChoice.h"
#include "viewer/screens/Library.h"
#include "viewer/screens/Screen.h"

namespace folivo {

// The bookshelf's own state, kept from one visit to the next.
struct TBookshelfState {
    int ShelfPhase = 1;  // phase of the opening and closing animation
    int BookScroll = 0;  // first visible row of the book list
    int GroupScroll = 0;
    int SelectedBookRow = 0;  // relative to BookScroll
    int CoverRow = 25;        // row whose cover pages are loaded; 25 = none
    std::array<int, 2> CoverMissing{};
    int SelectedGroupRow = 0;
    int HoverGroupRow = 0;
};

// What the bookshelf works with: the library it browses and fills, the
// list font (chosen through the font dialog, which starts from
// FontDialog), and the animation speed.
struct TBookshelfParts {
    TLibrary& library;
    TViewerSettings& settings;
    FontChoice& FontDialog;
    TBookshelfState& state;
};

// The two-page bookshelf opened by a right click on the title screen. A
// book chosen on it is handed back to the title screen through the
// library's OpenRequest.
void Bookshelf(const TScreenServices& services, const TBookshelfParts& parts);

}  // namespace folivo
