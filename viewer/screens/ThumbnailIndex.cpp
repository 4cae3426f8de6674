#include "viewer/screens/ThumbnailIndex.h"

#include "viewer/form/Form1.h"

namespace folivo {

// The thumbnail index is not built yet: Space returns to reading at once.
void ThumbnailIndex(TForm1& form) { (void)form; }

}  // namespace folivo
