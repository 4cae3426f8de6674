#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/places/ReadingPlaces.h"
#include "viewer/book/Book.h"
#include "viewer/graphics/FontChoice.h"
#include "viewer/library/Covers.h"
#include "viewer/library/Library.h"
#include "viewer/screens/Screen.h"
#include "viewer/settings/Settings.h"

namespace folivo {

// The phases of the bookshelf's animation, in the order they come.
enum class TShelfPhase {
    CoverSlidesLeft,
    CoverFolds,
    RightPageUnfolds,
    ListsOpen,
    RightPageFoldsBack,
    CoverUnfolds,
    CoverSlidesBack,
};

// The bookshelf's own state, kept from one visit to the next.
struct TBookshelfState {
    TShelfPhase ShelfPhase = TShelfPhase::CoverSlidesLeft;
    int BookScroll = 0;  // first visible row of the book list
    int GroupScroll = 0;
    // The selected rows, relative to the scroll: scrolling moves them with
    // their book or group, off the visible rows too.
    int SelectedBookRow = 0;
    int CoverRow = kNoCoverRow;  // row whose covers are loaded
    TCoverMissing CoverMissing{};
    int SelectedGroupRow = 0;
    int HoverGroupRow = 0;  // last group row under the pointer
    // A group to open the lists at (a Windows path), as when a group file is
    // dropped on the window: selected, and added to the list for the visit
    // when the search did not find it. Emptied once taken.
    std::string OpenAtGroup;

    static constexpr int kNoCoverRow = 25;
};

// What the bookshelf works with: the library it browses and fills, the
// list font (chosen through the font dialog, which starts from
// FontDialog), and the animation speed. Group files are looked for at the
// root of drive D and below the program's folder: the running program's
// own unless programFolder names another (a host path).
struct TBookshelfParts {
    TLibrary& library;
    TViewerSettings& settings;
    FontChoice& FontDialog;
    TBookshelfState& state;
    const std::filesystem::path* programFolder = nullptr;
    // Where books were left: a book in progress is marked in the list.
    const ReadingPlaces* places = nullptr;
};

// The two-page bookshelf opened by a right click on the title screen.
// Returns the book chosen on it (a Windows path in code page 932), once the
// shelf has closed; none when it was closed without one. The covers go
// into the first two rows of the book's page table and page surfaces 0 and 1.
// `bookChosen` is called once a book is chosen, before the shelf closes over
// it.
std::optional<std::string> Bookshelf(const TScreenServices& services, const TBookshelfParts& parts, TBook& book,
                                     const std::function<void()>& bookChosen = {});

// The left page as the animation shows it: its field, its frame and its
// scroll arrows, without text, covers or font button.
void DrawLeftShelfPage(TDrawScreen& screen);

}  // namespace folivo
