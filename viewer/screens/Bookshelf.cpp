#include "viewer/screens/Bookshelf.h"

#include "viewer/form/Form1.h"

namespace folivo {

// The bookshelf is not built yet: the right click only has to end, or the
// title screen would open it again on every pass while the button is held.
void Bookshelf(TForm1& form) { (void)form; }

}  // namespace folivo
