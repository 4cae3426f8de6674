/*
 * Loads the pictures in order and stops at the first failure, so a missing sprite sheet leaves the
 * others untried.
 */
#include "viewer/form/LoadScreenImages.h"

#include "viewer/draw/DrawScreen.h"
#include "viewer/screens/Furniture.h"

namespace folivo {

bool LoadScreenImages(TDrawScreen& screen) {
    return screen.LoadResourceImage(kSpriteSheet, "A") && screen.LoadResourceImage(kTitleImage, "TITLE2") &&
           screen.LoadResourceImage(kRightImage, "RIGHT2");
}

}  // namespace folivo
