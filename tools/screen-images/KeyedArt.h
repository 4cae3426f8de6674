#pragma once
// Pieces that the viewer blits colour-keyed: pure white is transparent and
// nothing else may be pure white. The art is painted antialiased on a
// transparent layer and then flattened: half-covered edge pixels are blended
// into a dark matte instead of into white, so no pale fringe shows when the
// piece lands on a dark menu or a black page field.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>

namespace screen_images {

inline constexpr QRgb kKeyWhite = 0xFFFFFFFFu;

// A transparent ARGB layer to paint a piece on.
QImage NewLayer(QSize size);

// Pixels at least half covered become the art composited over `matte`,
// with pure white nudged to 254; the others become the key colour.
QImage FlattenForKey(const QImage& layer, QColor matte);

// A painter for a layer with antialiasing on, as every piece wants it.
class LayerPainter : public QPainter {
public:
    explicit LayerPainter(QImage* layer);
};

}  // namespace screen_images
