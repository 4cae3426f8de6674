/*
 * Fills the draw screen's numbered image surfaces in turn, whatever each load returns.
 */
#include "viewer/form/ScreenImages.h"

#include "viewer/form/Form1.h"

namespace folivo {

void LoadScreenImages(TForm1& form) {
    form.DrawScreen->LoadResourceImage(1, "A");
    form.DrawScreen->LoadResourceImage(2, "TITLE2");
    form.DrawScreen->LoadResourceImage(3, "RIGHT2");
}

}  // namespace folivo
