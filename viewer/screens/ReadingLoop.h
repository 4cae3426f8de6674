#pragma once

namespace folivo {

class TForm1;

// Screen mode 2: two facing pages and the page turn.
void ReadingLoop(TForm1& form);

}  // namespace folivo
