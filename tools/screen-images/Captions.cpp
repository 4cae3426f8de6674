#include "Captions.h"

#include <QPainterPath>

#include "TextArt.h"

namespace screen_images {
namespace {

QPainterPath CaptionPath(const QString& family, const TitleCaption& caption, const QRectF& box) {
    const QFont font = PixelFont(family, 40, QFont::Bold);
    return StretchPathTo(TextPath(font, QString::fromUtf8(caption.text.data(), caption.text.size())), box);
}

}  // namespace

void PaintTitleCaptions(QPainter& painter, const QString& family) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const TitleCaption& caption : kTitleCaptions) {
        // A quarter pixel in from the box, so antialiasing never reaches past it.
        const PixelRect& ink = caption.ink;
        painter.fillPath(CaptionPath(family, caption, PixelArea(ink.left, ink.top, ink.right, ink.bottom, 0.25)),
                         Qt::black);
    }
    painter.restore();
}

QImage HighlightPiece(QSize size, const TitleCaption& caption, const QString& family) {
    QImage piece(size, QImage::Format_RGB32);
    piece.fill(Qt::white);
    QPainter painter(&piece);
    painter.setPen(QPen(Qt::red, 1.0));
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);

    // Where the caption's ink lands once the title screen has stretched this
    // piece over it, taken back into the piece; a pixel in from there keeps the
    // letters clear of the box.
    const PixelRect& ink = caption.ink;
    const PixelRect& onTitle = caption.highlight;
    const double sx = static_cast<double>(size.width()) / onTitle.width();
    const double sy = static_cast<double>(size.height()) / onTitle.height();
    const QRectF box((ink.left - onTitle.left) * sx, (ink.top - onTitle.top) * sy, ink.width() * sx, ink.height() * sy);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(CaptionPath(family, caption, box.adjusted(0.6, 0.4, -0.6, -0.4)), Qt::red);
    return piece;
}

}  // namespace screen_images
