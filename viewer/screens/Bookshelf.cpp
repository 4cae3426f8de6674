#include "viewer/screens/Bookshelf.h"

namespace folivo {

// The bookshelf is not built yet: the right click only has to end, or the
// title screen would open it again on every pass while the button is held.
void Bookshelf(const TScreenServices& services, const TBookshelfParts& parts) {
    (void)services;
    (void)parts;
}

}  // namespace folivo
