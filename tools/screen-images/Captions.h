#pragma once
// The title page's five captions and their highlighted versions. Both are
// fitted to boxes derived from the same caption rectangles, so that the
// red highlight the title screen stretches over a caption shows the same
// words in the same place.

#include <QImage>
#include <QPainter>
#include <QString>

#include "viewer/images/TitleLayout.h"

namespace screen_images {

// Paints the captions in black where TITLE2 keeps them.
void PaintTitleCaptions(QPainter& painter, const QString& family);

// The highlighted caption, red on white inside a red box, for a sheet
// region of `size`.
QImage HighlightPiece(QSize size, const TitleCaption& caption, const QString& family);

}  // namespace screen_images
