/*
 * Paints three small line drawings, each on a fresh white canvas of fixed pixel size. The two
 * reading-order pictures share PaintReadingOrder and differ in digits and caption; PaintGroup
 * draws one closed book three times. Shapes go from back to front, as later fills cover earlier
 * ones. The helpers change the painter's pen, brush and font without restoring them, so a new
 * helper must set what it uses.
 */
#include "MenuPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace zelkit::menupictures {

namespace {

const QColor kInk(0x30, 0x30, 0x30);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kCover(0xF3, 0xEF, 0xE4);
const QColor kTitleRed(0xD0, 0x20, 0x20);

QFont CaptionFont(int pixelSize, bool bold = false) {
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    // A pixel size, unlike a point size, does not vary with resolution, so text keeps fitting the
    // fixed boxes.
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QImage WhiteCanvas(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void Caption(QPainter& painter, const QRect& box, const QString& text) {
    painter.setPen(kInk);
    painter.setFont(CaptionFont(14));
    painter.drawText(box, Qt::AlignCenter, text);
}

// The left half of the open book; the right half is its mirror about the
// spine at x = 72.5.
QPainterPath LeftPage(qreal top, qreal bottom) {
    QPainterPath page;
    page.moveTo(72.5, top + 8);
    page.cubicTo(58, top - 2, 30, top - 4, 8, top + 2);
    page.lineTo(8, bottom - 6);
    page.cubicTo(30, bottom - 12, 58, bottom - 10, 72.5, bottom);
    page.closeSubpath();
    return page;
}

void PaintOpenBook(QPainter& painter) {
    // Maps x to 145 - x: the outer edge at 8 goes to 137, while the spine at 72.5 stays put.
    const QTransform mirror(-1, 0, 0, 1, 145, 0);
    painter.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The cover shows below the pages as a thin band.
    QPainterPath cover = LeftPage(14, 101);
    // The shift puts the cover's outer edge at 5, and its mirror's at 140, so it also shows beside
    // the pages. The leaves hide the gap this opens at the spine.
    cover.translate(-3, 0);
    painter.setBrush(kCover);
    painter.drawPath(cover);
    painter.drawPath(mirror.map(cover));
    // Two leaves under the top one give the book its thickness.
    painter.setBrush(kPaper);
    // The lowest leaf, 3 down, is painted first and the unshifted top leaf last, so each white
    // fill leaves only a lower rim of the one beneath.
    for (int leaf = 2; leaf >= 0; --leaf) {
        const QPainterPath page = LeftPage(10 + leaf * 1.5, 95 + leaf * 1.5);
        painter.drawPath(page);
        painter.drawPath(mirror.map(page));
    }
    painter.drawLine(QPointF(72.5, 18), QPointF(72.5, 95));
}

void CircledDigit(QPainter& painter, QPointF centre, char digit) {
    painter.setPen(QPen(kInk, 1.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 14, 14);
    painter.setFont(CaptionFont(19, true));
    painter.drawText(QRectF(centre.x() - 14, centre.y() - 14, 28, 28), Qt::AlignCenter, QString(QChar(digit)));
}

QImage PaintReadingOrder(char leftDigit, char rightDigit, const QString& caption) {
    QImage image = WhiteCanvas(145, 126);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintOpenBook(painter);
    CircledDigit(painter, QPointF(40, 52), leftDigit);
    CircledDigit(painter, QPointF(105, 52), rightDigit);
    Caption(painter, QRect(0, 104, 145, 22), caption);
    return image;
}

// One closed book seen from the front, with its page edges to the right
// and below.
void PaintClosedBook(QPainter& painter, QPointF at) {
    const qreal width = 54, height = 58, depth = 6;
    painter.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(kPaper);
    QPolygonF pages;
    // An L-shaped band runs from the cover's top right corner round to its bottom left; the line
    // after it marks where the two page edges meet.
    pages << at + QPointF(width, 0) << at + QPointF(width + depth, depth) << at + QPointF(width + depth, height + depth)
          << at + QPointF(depth, height + depth) << at + QPointF(0, height) << at + QPointF(width, height);
    painter.drawPolygon(pages);
    painter.drawLine(at + QPointF(width, height), at + QPointF(width + depth, height + depth));
    painter.setBrush(kCover);
    painter.drawRect(QRectF(at, QSizeF(width, height)));
    // The spine's fold.
    painter.drawLine(at + QPointF(7, 0), at + QPointF(7, height));
    // The title block near the top of the cover stays in sight above the
    // next book of the stack.
    painter.setPen(QPen(kTitleRed, 1.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(at + QPointF(14, 3), QSizeF(34, 13)));
    painter.setPen(QPen(kTitleRed, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(at + QPointF(18, 7.5), at + QPointF(44, 7.5));
    painter.drawLine(at + QPointF(18, 11.5), at + QPointF(37, 11.5));
}

}  // namespace

QImage PaintLeftReading() { return PaintReadingOrder('2', '1', QStringLiteral("(左読み)")); }

QImage PaintRightReading() { return PaintReadingOrder('1', '2', QStringLiteral("(右読み)")); }

QImage PaintGroup() {
    QImage image = WhiteCanvas(116, 130);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Each book sits 17 left of and 19 below the one before. A title block ends 16 below its
    // book's top, so the next cover leaves it visible.
    PaintClosedBook(painter, QPointF(42.5, 3.5));
    PaintClosedBook(painter, QPointF(25.5, 22.5));
    PaintClosedBook(painter, QPointF(8.5, 41.5));
    Caption(painter, QRect(0, 108, 116, 22), QStringLiteral("グル－プ"));
    return image;
}

}  // namespace zelkit::menupictures
