#pragma once
// The reading menu: the panel behind it and the backgrounds of its items.
// The panel's corners stay transparent; the rows of items cover
// x 33 to 170 and y 32 to 168 of it, the direction mark its top-left
// corner and the speed value its top-right one, so the name plate sits
// between those at the top.

#include <QImage>
#include <QSize>
#include <QString>

namespace screen_images {

QImage MenuPanelPiece(QSize size, const QString& logoFamily);

QImage MenuItemPiece(QSize size, bool lit);

}  // namespace screen_images
