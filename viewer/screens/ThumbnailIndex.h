#pragma once

#include <cstdint>
#include <optional>

#include "viewer/book/Book.h"
#include "viewer/screens/Screen.h"

namespace folivo {

// The book as a grid of 6 × 5 thumbnails that scrolls a row at a time; a
// click on a pair of thumbnails chooses that spread, Backspace goes back
// without one. Returns the first (left) page of the spread chosen, to
// reading or to the menu that opened it.
std::optional<int> ThumbnailIndex(const TScreenServices& services, const TBook& book);

}  // namespace folivo
