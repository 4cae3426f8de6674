#include "viewer/screens/ReadingLoop.h"

#include "viewer/form/Form1.h"

namespace folivo {

// Reading is not built yet: back to the title screen.
void ReadingLoop(TForm1& form) { form.ScreenMode = 1; }

}  // namespace folivo
