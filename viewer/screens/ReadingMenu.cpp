#include "viewer/screens/ReadingMenu.h"

#include "viewer/form/Form1.h"

namespace folivo {

// The reading menu is not built yet: the right click only has to end, or
// reading would reopen it on every frame while the button is held.
void ReadingMenu(TForm1& form, int x, int y) {
    (void)form;
    (void)x;
    (void)y;
}

}  // namespace folivo
