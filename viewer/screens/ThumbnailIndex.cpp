#include "viewer/screens/ThumbnailIndex.h"

#include "viewer/screens/ReadingLoop.h"

namespace folivo {

// The thumbnail index is not built yet: Space returns to reading at once.
void ThumbnailIndex(const TScreenServices& services, const TBook& book, TReadingState& reading) {
    (void)services;
    (void)book;
    (void)reading;
}

}  // namespace folivo
