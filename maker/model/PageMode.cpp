/*
 * Halves a spread's width; in automatic mode a square picture gives 0.
 */
#include "maker/model/PageMode.h"

namespace zelkit {

int SpreadCut(int pageMode, int width, int height) {
    const bool spread = pageMode == kPageModeSpread || (pageMode == kPageModeAutomatic && width > height);
    return spread ? width / 2 : 0;
}

}  // namespace zelkit
