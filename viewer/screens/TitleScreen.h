#pragma once

namespace folivo {

class TForm1;

// Screen mode 1: the title page with its five captions. Returns when a book
// has been loaded (TitleRunning cleared) or the display has been re-created
// for another size or mode.
void TitleScreen(TForm1& form);

}  // namespace folivo
