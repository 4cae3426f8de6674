#pragma once

namespace folivo {

class TForm1;

// The two-page bookshelf opened by a right click on the title screen.
void Bookshelf(TForm1& form);

}  // namespace folivo
