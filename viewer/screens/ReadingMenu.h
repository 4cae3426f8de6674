#pragma once

namespace folivo {

class TForm1;

// The on-screen menu a right click opens while reading, at the pointer.
void ReadingMenu(TForm1& form, int x, int y);

}  // namespace folivo
