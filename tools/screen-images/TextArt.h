#pragma once
// Text as outlines, so that it can be fitted to the exact pixel boxes the
// viewer's hotspots and blits expect rather than to a font's line metrics.

#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace screen_images {

QFont PixelFont(const QString& family, int pixelSize, QFont::Weight weight = QFont::Normal, bool italic = false);

// The text's outline with its baseline at y = 0.
QPainterPath TextPath(const QFont& font, const QString& text);

// Scales x and y separately so that the ink fills `box` exactly.
QPainterPath StretchPathTo(const QPainterPath& path, const QRectF& box);

// Scales evenly so that the ink fits inside `box`, centred in it.
QPainterPath FitPathWithin(const QPainterPath& path, const QRectF& box);

// A whole-pixel box (left, top, right and bottom exclusive, in pixels) as
// the area its pixels cover, drawn in by `inset` on every side.
QRectF PixelArea(int left, int top, int right, int bottom, double inset = 0.0);

}  // namespace screen_images
