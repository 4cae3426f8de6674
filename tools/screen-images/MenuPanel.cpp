/*
 * Paints the reading menu's artwork: one panel with its name plate, and an item background in a
 * lit and an unlit form. Both pieces are built the same way. A painter fills nested rounded shapes
 * on a fresh layer from the outside in, each covering the middle of the one before, and the
 * finished layer is then flattened together with the colour of its own outline. Nothing is kept
 * between calls, so a piece depends only on its arguments.
 */
#include "MenuPanel.h"

#include <QLinearGradient>
#include <QPainterPath>

#include "KeyedArt.h"
#include "Logo.h"
#include "TextArt.h"

namespace screen_images {
namespace {

const QColor kDarkEdge(60, 20, 0);
const QColor kGoldLight(250, 215, 110);
const QColor kGoldDark(165, 110, 25);
const QColor kBandRed(150, 12, 38);
const QColor kGroundPurple(62, 12, 78);
const QColor kLatticeRed(118, 16, 56);

QPainterPath Rounded(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// The gradient is fixed to the coordinates of `rect`, not to the shape later filled with it. Each
// shape therefore needs a brush made from its own rectangle, or it would show only part of the
// shading.
QLinearGradient Vertical(const QRectF& rect, QColor top, QColor bottom) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, top);
    gradient.setColorAt(1.0, bottom);
    return gradient;
}

// Gold studs along the middle of the red band.
void PaintStuds(QPainter& painter, const QRectF& line) {
    // Each stud reaches 1.8 from its centre, and so stays inside the red strip it decorates.
    const auto stud = [&](QPointF at) {
        QPainterPath diamond;
        diamond.moveTo(at.x(), at.y() - 1.8);
        diamond.lineTo(at.x() + 1.8, at.y());
        diamond.lineTo(at.x(), at.y() + 1.8);
        diamond.lineTo(at.x() - 1.8, at.y());
        diamond.closeSubpath();
        painter.fillPath(diamond, kGoldLight);
    };
    constexpr double kSpacing = 9.0;
    for (double x = line.left() + 8.0; x <= line.right() - 8.0; x += kSpacing) {
        stud({x, line.top()});
        stud({x, line.bottom()});
    }
    for (double y = line.top() + 8.0; y <= line.bottom() - 8.0; y += kSpacing) {
        stud({line.left(), y});
        stud({line.right(), y});
    }
}

// Red and purple diamonds with small gold points where they meet.
void PaintGround(QPainter& painter, const QRectF& area) {
    // Save and restore keep the clip from leaking out. The name plate is painted next and begins
    // above this area, so a clip left in place would cut off its top.
    painter.save();
    painter.setClipPath(Rounded(area, 5.0));
    painter.fillRect(area, Vertical(area, kGroundPurple.lighter(115), kGroundPurple.darker(140)));
    constexpr double kCell = 14.0;
    painter.setPen(QPen(kLatticeRed, 2.0));
    // Each step draws one line falling left and one falling right, both at 45 degrees. A line
    // shifts sideways by the full height on its way down, so `d` has to run past the width by that
    // height to fill the far corner.
    for (double d = -area.height(); d < area.width() + area.height(); d += kCell) {
        painter.drawLine(QPointF(area.left() + d, area.top()), QPointF(area.left() + d - area.height(), area.bottom()));
        painter.drawLine(QPointF(area.left() + d - area.height(), area.top()), QPointF(area.left() + d, area.bottom()));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(170, 120, 60));
    for (double y = area.top(); y < area.bottom() + kCell; y += kCell / 2.0) {
        // Rows are 7 apart and every second one is shifted by 7: the first has points at 0, 14, 28
        // and the next at 7, 21, 35.
        const bool odd = static_cast<int>((y - area.top()) / (kCell / 2.0)) % 2 == 1;
        for (double x = area.left() + (odd ? kCell / 2.0 : 0.0); x < area.right() + kCell; x += kCell) {
            painter.drawEllipse(QPointF(x, y), 1.0, 1.0);
        }
    }
    painter.restore();
}

void PaintNamePlate(QPainter& painter, const QRectF& plate, const QString& logoFamily) {
    painter.setPen(QPen(kDarkEdge, 1.0));
    painter.setBrush(Vertical(plate, QColor(255, 236, 160), kGoldDark));
    painter.drawPath(Rounded(plate, 4.0));
    painter.setPen(QPen(QColor(120, 70, 10), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(Rounded(plate.adjusted(2.0, 2.0, -2.0, -2.0), 2.5));
    // The margins leave the word 95 by 16 of the 111 by 25 plate, and it keeps its proportions
    // within them.
    painter.fillPath(FitPathWithin(LogoWord(logoFamily), plate.adjusted(8.0, 4.5, -8.0, -4.5)), QColor(120, 0, 22));
}

}  // namespace

QImage MenuPanelPiece(QSize size, const QString& logoFamily) {
    QImage layer = NewLayer(size);
    {
        LayerPainter painter(&layer);
        // The half-pixel offset puts the one-pixel outline on whole pixels: for a width of 100 it
        // runs from 0.5 to 99.5, and its stroke covers exactly 0 to 100.
        const QRectF outer(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
        painter.setPen(QPen(kDarkEdge, 1.0));
        painter.setBrush(Vertical(outer, kGoldLight, kGoldDark));
        painter.drawPath(Rounded(outer, 10.0));

        const QRectF band = outer.adjusted(2.0, 2.0, -2.0, -2.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Vertical(band, kBandRed, kBandRed.darker(135)));
        painter.drawPath(Rounded(band, 8.0));
        // The studs' centres lie 5.5 in from the piece's edge, so they span 3.7 to 7.3. The red
        // stays visible from 2.5 to 7.4, where the inner gold line begins.
        PaintStuds(painter, band.adjusted(3.0, 3.0, -3.0, -3.0));

        const QRectF inner = outer.adjusted(7.5, 7.5, -7.5, -7.5);
        painter.setPen(QPen(kGoldLight, 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(Rounded(inner, 5.0));
        PaintGround(painter, inner.adjusted(1.0, 1.0, -1.0, -1.0));

        // Painted last because it lies over the band, the gold line and the ground. Its place is
        // fixed in pixels, while everything else follows `size`.
        PaintNamePlate(painter, QRectF(46.5, 3.5, 111.0, 25.0), logoFamily);
    }
    // The braces above have ended the painter, so its work on the layer is complete before the
    // layer is read.
    return FlattenForKey(layer, kDarkEdge);
}

QImage MenuItemPiece(QSize size, bool lit) {
    QImage layer = NewLayer(size);
    {
        LayerPainter painter(&layer);
        // The plate starts one pixel lower than the panel's outline does, which leaves the top row
        // of the piece empty. Both states share this geometry, so switching between them moves no
        // edge.
        const QRectF plate(0.5, 1.5, size.width() - 1.0, size.height() - 2.0);
        painter.setPen(QPen(QColor(35, 35, 45), 1.0));
        painter.setBrush(lit ? Vertical(plate, QColor(245, 245, 250), QColor(150, 150, 160))
                             : Vertical(plate, QColor(200, 200, 208), QColor(110, 110, 120)));
        painter.drawPath(Rounded(plate, 5.0));

        const QRectF field(6.5, 7.5, size.width() - 13.0, size.height() - 11.0);
        painter.setPen(QPen(QColor(60, 60, 70), 1.0));
        painter.setBrush(Qt::black);
        painter.drawPath(Rounded(field, 3.0));
        if (lit) {
            // A glow rising from the bottom of the field and a bright bar along its top.
            painter.setPen(Qt::NoPen);
            // The glow begins in the field's own black, so no seam shows at the top, and its inset
            // of 1 keeps the grey outline. The bar has to follow it, or the glow would cover it.
            painter.setBrush(Vertical(field, QColor(0, 0, 0), QColor(125, 70, 0)));
            painter.drawPath(Rounded(field.adjusted(1.0, 1.0, -1.0, -1.0), 2.0));
            painter.fillRect(QRectF(field.left() + 3.0, field.top() + 1.0, field.width() - 6.0, 2.0),
                             QColor(255, 200, 60));
        }
    }
    return FlattenForKey(layer, QColor(35, 35, 45));
}

}  // namespace screen_images
