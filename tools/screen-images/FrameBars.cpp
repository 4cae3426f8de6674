/*
 * Shades the frame's bars pixel by pixel and paints a bevelled square. Both bar pieces take their
 * colours from FrameBlue, one stepping by row and the other by column, so equal thickness gives
 * equal shades. The square is instead painted on a transparent layer and flattened for colour
 * keying.
 */
#include "FrameBars.h"

#include <QLinearGradient>

#include "KeyedArt.h"

namespace screen_images {

QColor FrameBlue(int step, int steps) {
    // Runs from 0 at the first step to 1 at the last; a single step takes 0.5, which also avoids
    // dividing by zero.
    const double t = steps > 1 ? static_cast<double>(step) / (steps - 1) : 0.5;
    // A bright rim, a broad middle and a darker far edge.
    const QColor lit(120, 160, 255);
    const QColor middle(40, 80, 225);
    const QColor shaded(15, 35, 150);
    const auto mix = [](QColor a, QColor b, double k) {
        return QColor::fromRgb(static_cast<int>(a.red() + (b.red() - a.red()) * k + 0.5),
                               static_cast<int>(a.green() + (b.green() - a.green()) * k + 0.5),
                               static_cast<int>(a.blue() + (b.blue() - a.blue()) * k + 0.5));
    };
    // The two ramps meet at the middle shade. Step 1 of 5 has t = 0.25, five sixths of the way
    // there, giving (53, 93, 230).
    return t < 0.3 ? mix(lit, middle, t / 0.3) : mix(middle, shaded, (t - 0.3) / 0.7);
}

QImage HorizontalBarPiece(QSize size) {
    QImage piece(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) piece.setPixel(x, y, FrameBlue(y, size.height()).rgb());
    }
    return piece;
}

QImage VerticalBarPiece(QSize size) {
    QImage piece(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) piece.setPixel(x, y, FrameBlue(x, size.width()).rgb());
    }
    return piece;
}

QImage SquarePiece(QSize size, QColor colour) {
    QImage layer = NewLayer(size);
    {
        LayerPainter painter(&layer);
        // The half-pixel inset centres the 1-pixel outline on the outermost pixels.
        const QRectF square(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
        QLinearGradient shade(square.topLeft(), square.bottomRight());
        shade.setColorAt(0.0, colour.lighter(150));
        shade.setColorAt(1.0, colour.darker(160));
        painter.setPen(QPen(colour.darker(250), 1.0));
        painter.setBrush(shade);
        painter.drawRect(square);
    }
    return FlattenForKey(layer, colour.darker(250));
}

}  // namespace screen_images
