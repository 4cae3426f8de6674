#pragma once

namespace folivo {

class TForm1;

// Copies the three screen images into image surfaces 1 to 3: the sprite
// sheet "A" (which sets the colour key), "TITLE2" and "RIGHT2".
void LoadScreenImages(TForm1& form);

}  // namespace folivo
