#include "Labels.h"

#include <QPainterPath>
#include <QTransform>
#include <stdexcept>

#include "KeyedArt.h"
#include "viewer/images/SpriteSheet.h"
#include "TextArt.h"

namespace screen_images {
namespace {

constexpr double kEdgeWidth = 2.0;  // the dark edge, half of it outside the letters
const QColor kEdge(0, 0, 0);

// The label's outline in a box `width` wide and kLabelDrawnHeight high:
// centred across by its ink, and down by a full-height kanji, so that every
// label of a size sits on the same baseline.
QPainterPath LabelPath(const QFont& font, const QString& text, int width) {
    const QPainterPath path = TextPath(font, text);
    const QRectF ink = path.boundingRect();
    const QRectF kanji = TextPath(font, QStringLiteral("覧")).boundingRect();
    return QTransform::fromTranslate(width / 2.0 - ink.center().x(), kLabelDrawnHeight / 2.0 - kanji.center().y())
        .map(path);
}

bool Fits(const QFont& font, const QString& text, int width) {
    const QRectF ink = LabelPath(font, text, width)
                           .boundingRect()
                           .adjusted(-kEdgeWidth / 2, -kEdgeWidth / 2, kEdgeWidth / 2, kEdgeWidth / 2);
    return ink.left() >= 1.0 && ink.right() <= width - 1.0 && ink.top() >= 1.0 &&
           ink.bottom() <= kLabelDrawnHeight - 1.0;
}

}  // namespace

QFont LabelFont(const QString& family) {
    for (int pixelSize = 17; pixelSize >= 8; --pixelSize) {
        const QFont font = PixelFont(family, pixelSize, QFont::Bold);
        bool all = true;
        for (const SheetRegion& region : kSheetRegions) {
            if (region.art == Art::Label) {
                all = all && Fits(font, QString::fromUtf8(region.text.data(), region.text.size()), region.rect.width());
            }
        }
        if (all) return font;
    }
    throw std::runtime_error("no label font size fits the label regions");
}

QImage LabelPiece(QSize size, const QString& text, const QFont& font, QColor fill) {
    QImage layer = NewLayer(size);
    {
        LayerPainter painter(&layer);
        painter.scale(1.0, static_cast<double>(size.height()) / kLabelDrawnHeight);
        const QPainterPath path = LabelPath(font, text, size.width());
        painter.strokePath(path, QPen(kEdge, kEdgeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(path, fill);
    }
    return FlattenForKey(layer, kEdge);
}

}  // namespace screen_images
