#pragma once

namespace folivo {

class TDrawScreen;

// Copies the three screen images into image surfaces 1 to 3: the sprite
// sheet "A" (which sets the colour key), "TITLE2" and "RIGHT2". False
// when one is missing from the program.
bool LoadScreenImages(TDrawScreen& screen);

}  // namespace folivo
