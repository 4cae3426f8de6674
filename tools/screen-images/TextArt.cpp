/*
 * Turns text into outlines and moves or scales them by the bounds of their ink, so the font's own
 * metrics do not affect the final place.
 */
#include "TextArt.h"

#include <QTransform>
#include <algorithm>

namespace screen_images {

QFont PixelFont(const QString& family, int pixelSize, QFont::Weight weight, bool italic) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setItalic(italic);
    // Outlines are scaled afterwards; hinting for the unscaled size would only distort them.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

QPainterPath TextPath(const QFont& font, const QString& text) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

// The transform's steps act on a point in reverse order: the ink moves to the origin, is scaled,
// then moves to the box. Ink from 10 to 30 in a box from 0 to 40 doubles in size. The ink must
// have width and height, as both are divisors.
QPainterPath StretchPathTo(const QPainterPath& path, const QRectF& box) {
    const QRectF ink = path.boundingRect();
    QTransform transform;
    transform.translate(box.left(), box.top());
    transform.scale(box.width() / ink.width(), box.height() / ink.height());
    transform.translate(-ink.left(), -ink.top());
    return transform.map(path);
}

QPainterPath FitPathWithin(const QPainterPath& path, const QRectF& box) {
    const QRectF ink = path.boundingRect();
    // The tighter direction decides: ink of 200 by 50 in a box of 95 by 16 takes 0.32, not 0.475,
    // and becomes 64 by 16.
    const double scale = std::min(box.width() / ink.width(), box.height() / ink.height());
    QTransform transform;
    transform.translate(box.center().x(), box.center().y());
    transform.scale(scale, scale);
    transform.translate(-ink.center().x(), -ink.center().y());
    return transform.map(path);
}

QRectF PixelArea(int left, int top, int right, int bottom, double inset) {
    return QRectF(left + inset, top + inset, right - left - 2 * inset, bottom - top - 2 * inset);
}

}  // namespace screen_images
