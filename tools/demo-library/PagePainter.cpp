/*
 * Paints one planned image, a single page or a spread, onto a canvas of its own. Each page is
 * built up in layers from paper to progress marks, always in the coordinates of a single page; for
 * a spread the painter is shifted by one page width to draw the right half, and the ties across
 * the fold go on last in whole-image coordinates. The drawing helpers share one painter and leave
 * their pen, brush and font behind, so each sets what it needs before drawing.
 */
#include "PagePainter.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>

namespace demo_library {
namespace {

// Pixel positions within one 600 x 850 page. The disc spans y 230 to 570, clear of the header
// above and the captions that start at 600.
constexpr int kHeaderHeight = 96;
constexpr int kFooterTop = 760;
constexpr QPointF kDiscCentre{300, 400};
constexpr qreal kDiscRadius = 170;

QFont Face(const QString& family, int pixelSize, bool bold = false) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void DrawDiamond(QPainter& p, QPointF centre, qreal half, const QColor& colour) {
    const QPolygonF diamond{{centre.x(), centre.y() - half},
                            {centre.x() + half, centre.y()},
                            {centre.x(), centre.y() + half},
                            {centre.x() - half, centre.y()}};
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(diamond);
}

void DrawPaper(QPainter& p, const PageColours& c) {
    p.fillRect(QRect(QPoint(0, 0), kPageSize), c.paper);
    p.setPen(Qt::NoPen);
    p.setBrush(c.pattern);
    // Odd and even rows are offset by half a step: y 114 is row 5 and starts at x 22, y 136 is row
    // 6 and starts at x 11.
    for (int y = kHeaderHeight + 18; y < kPageSize.height(); y += 22)
        for (int x = 11 + (y / 22 % 2) * 11; x < kPageSize.width(); x += 22) p.drawEllipse(QPointF(x, y), 1.6, 1.6);
}

void DrawHeader(QPainter& p, const BookPlan& book, const PageFonts& fonts) {
    const PageColours& c = book.colours;
    p.fillRect(QRect(0, 0, kPageSize.width(), kHeaderHeight), c.ink);
    p.fillRect(QRect(0, kHeaderHeight, kPageSize.width(), 6), c.accent);
    p.setFont(Face(fonts.text, 32));
    p.setPen(c.paper);
    p.drawText(QRect(0, 0, kPageSize.width(), kHeaderHeight), Qt::AlignCenter, book.title);
}

void DrawFrame(QPainter& p, const PageColours& c) {
    // Runs from y 124 to 748, which leaves 12 pixels above the footer.
    const QRectF outer(28, kHeaderHeight + 28, kPageSize.width() - 56, kFooterTop - kHeaderHeight - 40);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.ink, 3));
    p.drawRect(outer);
    p.setPen(QPen(c.ink, 1));
    p.drawRect(outer.adjusted(9, 9, -9, -9));
    // Drawn after both rectangles so the diamonds cover the outer frame's corners.
    for (const QPointF corner : {outer.topLeft(), outer.topRight(), outer.bottomLeft(), outer.bottomRight()})
        DrawDiamond(p, corner, 9, c.accent);
}

void DrawNumber(QPainter& p, const BookPlan& book, const PageFonts& fonts, int page) {
    const PageColours& c = book.colours;
    p.setPen(QPen(c.ink, 5));
    p.setBrush(c.tint);
    p.drawEllipse(kDiscCentre, kDiscRadius, kDiscRadius);
    p.setPen(QPen(c.accent, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(kDiscCentre, kDiscRadius - 14, kDiscRadius - 14);

    const QRectF disc(kDiscCentre.x() - kDiscRadius, kDiscCentre.y() - kDiscRadius, 2 * kDiscRadius, 2 * kDiscRadius);
    // Two digits need a smaller face to fit the disc.
    p.setFont(Face(fonts.numerals, page < 10 ? 200 : 170, true));
    p.setPen(c.ink);
    p.drawText(disc, Qt::AlignCenter, QString::number(page));

    p.setFont(Face(fonts.text, 30));
    p.drawText(QRectF(0, 600, kPageSize.width(), 44), Qt::AlignCenter, QStringLiteral("第 %1 ページ").arg(page));
    p.setFont(Face(fonts.numerals, 22));
    p.setPen(c.accent.darker(115));
    p.drawText(QRectF(0, 648, kPageSize.width(), 30), Qt::AlignCenter,
               QStringLiteral("%1 / %2").arg(page).arg(book.pageCount));
}

// The pages read so far fill in from the end the book opens at.
void DrawProgress(QPainter& p, const BookPlan& book, const PageFonts& fonts, int page) {
    const PageColours& c = book.colours;
    constexpr qreal kMark = 14;
    constexpr qreal kGap = 8;
    // Twelve marks take 12 * 14 + 11 * 8 = 256 pixels, so the row starts at x 172.
    const qreal width = book.pageCount * kMark + (book.pageCount - 1) * kGap;
    const qreal left = (kPageSize.width() - width) / 2;
    const bool leftwards = book.direction == ReadingDirection::Leftwards;
    for (int n = 1; n <= book.pageCount; ++n) {
        // Page 1 of twelve lands in slot 11, the far right, when reading leftwards, and in slot 0
        // otherwise.
        const int slot = leftwards ? book.pageCount - n : n - 1;
        const QRectF mark(left + slot * (kMark + kGap), kFooterTop + 14, kMark, kMark);
        p.setPen(QPen(c.ink, 1.5));
        // On page 3, marks 1 and 2 are ink, mark 3 is accent and the rest stay paper. On a spread
        // each half marks its own page.
        p.setBrush(n <= page ? (n == page ? c.accent : c.ink) : c.paper);
        p.drawRect(mark);
    }
    p.setFont(Face(fonts.text, 18));
    p.setPen(c.ink);
    p.drawText(QRectF(0, kFooterTop + 40, kPageSize.width(), 30), Qt::AlignCenter,
               leftwards ? QStringLiteral("← 読む向き") : QStringLiteral("読む向き →"));
}

void PaintPage(QPainter& p, const BookPlan& book, const PageFonts& fonts, int page) {
    // The paper must come first, since it fills the whole page area.
    DrawPaper(p, book.colours);
    DrawHeader(p, book, fonts);
    DrawFrame(p, book.colours);
    DrawNumber(p, book, fonts, page);
    DrawProgress(p, book, fonts, page);
}

// A shadow down the fold, a line tying the two discs together and a tag
// over the seam, so the image reads as one spread and not two pages.
void DrawSpreadTies(QPainter& p, const BookPlan& book, const PageFonts& fonts, const PlannedImage& image) {
    const PageColours& c = book.colours;
    const qreal fold = kPageSize.width();
    QLinearGradient shadow(fold - 36, 0, fold + 36, 0);
    shadow.setColorAt(0, QColor(0, 0, 0, 0));
    shadow.setColorAt(0.5, QColor(0, 0, 0, 46));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    // Starts under the header's rule; the height runs past the bottom edge, where the canvas clips
    // it.
    p.fillRect(QRectF(fold - 36, kHeaderHeight + 6, 72, kPageSize.height()), shadow);

    const qreal y = kDiscCentre.y();
    p.setPen(QPen(c.accent, 4, Qt::SolidLine, Qt::RoundCap));
    // Runs from x 473 to 727, the 3 pixels at each end keeping it off the discs' outlines.
    p.drawLine(QPointF(kDiscCentre.x() + kDiscRadius + 3, y), QPointF(fold + kDiscCentre.x() - kDiscRadius - 3, y));
    DrawDiamond(p, QPointF(fold, y), 16, c.accent);
    DrawDiamond(p, QPointF(fold, y), 7, c.paper);

    // Straddles the lower edge of the header band, from y 74 to 124; a radius of 25, half the
    // height, gives it round ends.
    const QRectF tag(fold - 120, kHeaderHeight - 22, 240, 50);
    p.setPen(QPen(c.paper, 3));
    p.setBrush(c.accent);
    p.drawRoundedRect(tag, 25, 25);
    p.setFont(Face(fonts.text, 24));
    p.setPen(c.paper);
    p.drawText(tag, Qt::AlignCenter, QStringLiteral("見開き %1–%2").arg(image.firstPage).arg(image.firstPage + 1));
}

}  // namespace

QImage PaintImage(const BookPlan& book, const PageFonts& fonts, const PlannedImage& image) {
    // A single page arrives as leftHalf, so the first PaintPage call serves both cases.
    const HalfPages pages = PagesOnHalves(image, book.direction);
    const int width = kPageSize.width() * (image.spread ? 2 : 1);
    // The pixels start undefined and are not cleared, because each page's paper covers its half
    // completely.
    QImage canvas(width, kPageSize.height(), QImage::Format_RGB32);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    PaintPage(p, book, fonts, pages.leftHalf);
    if (image.spread) {
        p.save();
        p.translate(kPageSize.width(), 0);
        PaintPage(p, book, fonts, pages.rightHalf);
        // Undoes the shift, which DrawSpreadTies relies on to find the fold at x 600.
        p.restore();
        DrawSpreadTies(p, book, fonts, image);
    }
    p.end();
    return canvas;
}

}  // namespace demo_library
