#pragma once
// The reading menu's labels: light lettering with a dark edge, colour-keyed,
// so that they read on the black field of a menu item and leave no pale
// fringe. The menu stretches every label to 18 pixels high, so a label
// whose region is lower is painted squashed by the same factor and comes
// out with its true proportions.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

namespace screen_images {

inline constexpr int kLabelDrawnHeight = 18;

// The largest bold font of `family` in which every label of the sheet fits
// its region with a pixel to spare on each side.
QFont LabelFont(const QString& family);

QImage LabelPiece(QSize size, const QString& text, const QFont& font, QColor fill);

}  // namespace screen_images
