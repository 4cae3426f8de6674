#include "Banner.h"

#include <QPainter>
#include <QPainterPath>

#include "TextArt.h"

namespace screen_images {

// Draws red italic lettering between two slanted red rules on opaque white. All positions derive
// from the piece's size: the rules keep 6 pixels from the top and bottom, and the text box starts
// 7 pixels inside them.
QImage BannerPiece(QSize size, const QString& family) {
    QImage piece(size, QImage::Format_RGB32);
    piece.fill(Qt::white);
    QPainter painter(&piece);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();

    // Slanted rules above and below, like the text's own italic.
    const auto rule = [&](double top, double thickness) {
        // The lower edge lies 3 further left than the upper one, so a rule 3 thick has ends
        // leaning at 45 degrees.
        QPainterPath band;
        band.moveTo(10.0 + 3.0, top);
        band.lineTo(w - 6.0, top);
        band.lineTo(w - 6.0 - 3.0, top + thickness);
        band.lineTo(10.0, top + thickness);
        band.closeSubpath();
        painter.fillPath(band, QColor(200, 0, 0));
    };
    rule(6.0, 3.0);
    rule(h - 9.0, 3.0);

    const QPainterPath text = TextPath(PixelFont(family, 60, QFont::Black, true), QStringLiteral("NOW SETTING"));
    painter.fillPath(StretchPathTo(text, QRectF(8.0, 16.0, w - 16.0, h - 32.0)), QColor(220, 0, 0));
    return piece;
}

}  // namespace screen_images
