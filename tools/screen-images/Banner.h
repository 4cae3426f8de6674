#pragma once
// "NOW SETTING", shown opaque over the title page while a book loads.

#include <QImage>
#include <QSize>
#include <QString>

namespace screen_images {

QImage BannerPiece(QSize size, const QString& family);

}  // namespace screen_images
