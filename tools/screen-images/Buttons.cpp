#include "Buttons.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include "KeyedArt.h"
#include "TextArt.h"

namespace screen_images {
namespace {

const QColor kArrowRed(230, 20, 20);
const QColor kArrowEdge(110, 0, 0);

// The arrow's ink. On the bookshelf the up and down buttons keep their
// arrow at the button's left, where the right page has its own (x 285 to 300
// of a button from 284): the up arrow in the button's upper rows, the down
// arrow reaching down to the bottom of the button, into which its shorter
// region is stretched. Left and right arrows are centred.
QRectF ArrowInk(QSize size, Direction direction) {
    if (direction == Direction::Up) return QRectF(1.5, 1.5, 15.0, 18.0);
    if (direction == Direction::Down) return QRectF(1.5, 1.5, 15.0, 19.0);
    return QRectF(1.5, 1.5, size.width() - 3.0, size.height() - 3.0);
}

// A block arrow pointing right in the unit square, mapped into `ink` so that
// it points the given way.
QPolygonF ArrowOutline(const QRectF& ink, Direction direction) {
    const QPointF unit[] = {{0, 0.3}, {0.48, 0.3}, {0.48, 0}, {1, 0.5}, {0.48, 1}, {0.48, 0.7}, {0, 0.7}};
    QPolygonF polygon;
    for (const QPointF& p : unit) {
        const double u = p.x();  // along the arrow, towards its tip
        const double v = p.y();  // across it
        switch (direction) {
            case Direction::Left:
                polygon << QPointF(ink.right() - u * ink.width(), ink.top() + v * ink.height());
                break;
            case Direction::Up:
                polygon << QPointF(ink.left() + v * ink.width(), ink.bottom() - u * ink.height());
                break;
            case Direction::Down:
                polygon << QPointF(ink.left() + v * ink.width(), ink.top() + u * ink.height());
                break;
            default:
                polygon << QPointF(ink.left() + u * ink.width(), ink.top() + v * ink.height());
                break;
        }
    }
    return polygon;
}

}  // namespace

QImage ArrowPiece(QSize size, Direction direction, bool outlined) {
    QImage layer = NewLayer(size);
    {
        LayerPainter painter(&layer);
        const QRectF ink = ArrowInk(size, direction);
        if (outlined) {
            // Round joins and a pixel's inset keep the 2-pixel line, tip included,
            // inside the solid arrow's ink.
            painter.setPen(QPen(kArrowRed, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolygon(ArrowOutline(ink.adjusted(1.0, 1.0, -1.0, -1.0), direction));
        } else {
            QLinearGradient shine(ink.topLeft(), ink.bottomLeft());
            shine.setColorAt(0.0, QColor(255, 120, 100));
            shine.setColorAt(0.45, kArrowRed);
            shine.setColorAt(1.0, QColor(170, 0, 0));
            painter.setPen(QPen(kArrowEdge, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(shine);
            painter.drawPolygon(ArrowOutline(ink, direction));
        }
    }
    return FlattenForKey(layer, kArrowEdge);
}

QImage FontButtonPiece(QSize size, const QString& family) {
    QImage layer = NewLayer(size);
    {
        LayerPainter painter(&layer);
        const QRectF disc(1.0, size.height() / 2.0 - 9.5, 19.0, 19.0);
        QRadialGradient shade(disc.center() - QPointF(3, 3), 12);
        shade.setColorAt(0.0, QColor(255, 110, 90));
        shade.setColorAt(0.6, kArrowRed);
        shade.setColorAt(1.0, QColor(150, 0, 0));
        painter.setPen(QPen(kArrowEdge, 1.0));
        painter.setBrush(shade);
        painter.drawEllipse(disc);

        const QFont font = PixelFont(family, 16, QFont::Bold);
        const QPainterPath letter = FitPathWithin(TextPath(font, "F"), disc.adjusted(6.0, 4.5, -6.0, -4.5));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 240, 200));
        painter.drawPath(letter);
    }
    return FlattenForKey(layer, kArrowEdge);
}

}  // namespace screen_images
