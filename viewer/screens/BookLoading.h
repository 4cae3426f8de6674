#pragma once

#include <istream>
#include <memory>
#include <string_view>

#include "viewer/book/Book.h"
#include "viewer/draw/DrawScreen.h"
#include "viewer/platform/Platform.h"
#include "viewer/screens/Screen.h"

namespace folivo {

// What book loading works with: the book file is read through TextFile,
// its pages go into the book's page table and the draw screen's page
// surfaces, and its previews onto the display.
struct TBookLoading {
    Platform& machine;
    TDrawScreen& screen;
    TBook& book;
    std::unique_ptr<std::istream>& TextFile;
};

// How a load went: whether the book file was read to its end with at least
// one page made (the book's first spread, or the first page made after
// it), and whether a page was shown while it was. A book of which no page
// could be made counts as neither: it is not read. A load stops where the
// machine has no memory for a page: the user has been told, and nothing of
// the book can be shown.
struct TBookLoad {
    bool Loaded = false;
    bool PageShown = false;
    bool OutOfMemory = false;

    // A loaded book is read next.
    TScreenMode Next() const {
        if (OutOfMemory) return TScreenMode::OutOfMemory;
        return Loaded ? TScreenMode::Reading : TScreenMode::Title;
    }
};

// Reads a book file (Windows path) into the page table, and its first
// spread into the page surfaces; the rest of its pages keep coming while
// the book is read.
TBookLoad LoadBook(const TBookLoading& parts, std::string_view path);

// Tells the reader, a message for each file or archive, of the pages that
// could not be made since the last call. True when the machine had no
// memory for a page (that is told too): the book cannot be shown.
bool TellPageFailures(Platform& machine, TDrawScreen& screen);
// While the book is read: the pages that could not be made are shown as
// such in their places, not told in a box; only a machine with no memory
// for a page is told, and then true is returned.
bool TellPageMemoryRanOut(Platform& machine, TDrawScreen& screen);

}  // namespace folivo
