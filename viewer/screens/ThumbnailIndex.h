#pragma once

namespace folivo {

class TForm1;

// The book as a grid of thumbnails; a click on a pair jumps to that spread.
void ThumbnailIndex(TForm1& form);

}  // namespace folivo
