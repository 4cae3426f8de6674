#pragma once
// The arrows and the font button, as colour-keyed pieces.

#include <QImage>
#include <QSize>
#include <QString>

#include "viewer/images/SpriteSheet.h"

namespace screen_images {

QImage ArrowPiece(QSize size, Direction direction, bool outlined);

QImage FontButtonPiece(QSize size, const QString& family);

}  // namespace screen_images
