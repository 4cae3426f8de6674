#include "viewer/screens/ReadingMenu.h"

#include "viewer/screens/ReadingLoop.h"

namespace folivo {

// The reading menu is not built yet: the right click only has to end, or
// reading would reopen it on every frame while the button is held.
void ReadingMenu(const TScreenServices& services, TViewerSettings& settings, TReadingState& reading, int x, int y) {
    (void)services;
    (void)settings;
    (void)reading;
    (void)x;
    (void)y;
}

}  // namespace folivo
