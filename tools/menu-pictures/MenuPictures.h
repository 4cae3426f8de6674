#pragma once

// The three pictures of the start menu, painted as line drawings on white:
// an open book with the reading order marked on its pages, and a stack of
// books for a group.

#include <QImage>

namespace zelkit::menupictures {

// 145 x 126: circled 2 on the left page, circled 1 on the right, "(左読み)".
QImage PaintLeftReading();
// 145 x 126: the mirror image, circled 1 left and 2 right, "(右読み)".
QImage PaintRightReading();
// 116 x 130: three closed books stacked with an offset, red titles,
// "グル－プ".
QImage PaintGroup();

}  // namespace zelkit::menupictures
