#pragma once
// The bookshelf's blue page frame. Its bars are stretched from two small
// blocks, so the shading runs across a bar: the horizontal block is shaded
// top to bottom, the vertical one left to right, and stretched they give
// bevelled bars. RIGHT2 paints its frame with the same shades so that it
// matches the frame the bookshelf assembles.

#include <QColor>
#include <QImage>
#include <QSize>

namespace screen_images {

// Shade `step` of `steps` across a bar, from its lit edge to its shaded one.
QColor FrameBlue(int step, int steps);

QImage HorizontalBarPiece(QSize size);
QImage VerticalBarPiece(QSize size);

// A bevelled square in one colour; no screen draws it.
QImage SquarePiece(QSize size, QColor colour);

}  // namespace screen_images
