#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "viewer/book/Book.h"
#include "viewer/screens/Screen.h"
#include "viewer/screens/SpreadLayout.h"

namespace folivo {

// The book as a grid of 6 × 5 thumbnails that scrolls a row at a time; a
// click on a pair of thumbnails chooses that spread, Backspace goes back
// without one. Returns the first (left) page of the spread chosen, to
// reading or to the menu that opened it.
//
// The index tells `pointedAt` the first page of the spread under the
// pointer whenever it changes to another.
using TSpreadPointedAt = std::function<void(int spread)>;
std::optional<int> ThumbnailIndex(const TScreenServices& services, const TBook& book,
                                  const TSpreadPointedAt& pointedAt = {});

// What reading tells the index to do with the spread pointed at: make its
// pages at the display's pixels before a click chooses it, so that it is
// sharp as soon as it is shown, keeping those of the spread being read
// (`current`) for a return without a choice.
TSpreadPointedAt PrepareSpreadPointedAt(const TScreenServices& services, const TBook& book, int current, TPageFit fit);

}  // namespace folivo
