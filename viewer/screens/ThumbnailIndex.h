#pragma once

#include "viewer/book/Book.h"
#include "viewer/screens/Screen.h"

namespace folivo {

struct TReadingState;

// The thumbnail index's own state.
struct TThumbnailIndexState {
    bool IndexRunning = false;  // the index's loop runs while it is set
};

// The book as a grid of thumbnails; a click on a pair jumps to that spread
// (the reading state's LeftPage and RightPage). Returns to reading.
void ThumbnailIndex(const TScreenServices& services, const TBook& book, TReadingState& reading);

}  // namespace folivo
