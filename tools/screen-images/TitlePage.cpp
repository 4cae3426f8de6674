/*
 * Composes the title page in layers on white: first the rules, then the word mark with its
 * tagline, and last the captions. The rules are whole-pixel rectangles painted before antialiasing
 * is switched on, while the outlines that follow need it for smooth edges. One painter serves all
 * the steps, so a setting changed in one carries into the next.
 */
#include "TitlePage.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "Captions.h"
#include "Logo.h"
#include "viewer/images/SpriteSheet.h"
#include "TextArt.h"

namespace screen_images {
namespace {

const QColor kFrameGrey(204, 204, 204);

// The page's edges and the double rule near its spine.
void PaintRules(QPainter& painter) {
    // The grey lines come first so that the black columns, painted later, run unbroken through the
    // top and bottom rows.
    painter.fillRect(0, 0, kPageWidth, 1, kFrameGrey);
    painter.fillRect(0, kPageHeight - 1, kPageWidth, 1, kFrameGrey);
    painter.fillRect(318, 0, 1, kPageHeight, kFrameGrey);
    painter.fillRect(0, 0, 1, kPageHeight, Qt::black);
    painter.fillRect(319, 0, 1, kPageHeight, Qt::black);
    painter.fillRect(286, 0, 3, kPageHeight, Qt::black);
    painter.fillRect(291, 0, 1, kPageHeight, Qt::black);
    painter.fillRect(24, 44, 239, 4, Qt::black);
    painter.fillRect(24, 161, 239, 4, Qt::black);
}

// The word mark across the top of the box (x 55 to 232, y 61 to 147), a
// small rule, and a letter-spaced line under it along the box's bottom.
void PaintLogo(QPainter& painter, const FontChoice& fonts) {
    // The quarter-pixel inset gives a box from 55.25 to 232.75 across and 61.25 to 147.75 down.
    const QRectF box = PixelArea(55, 61, 233, 148, 0.25);
    const QPainterPath word = LogoWord(fonts.logo);
    const QRectF wordInk = word.boundingRect();
    // Only the width sets the scale, so the word spans the box and its height follows from the
    // font. The rule and tagline rely on it leaving room below.
    const double scale = box.width() / wordInk.width();
    const QPainterPath placed = QTransform::fromTranslate(box.left(), box.top())
                                    .scale(scale, scale)
                                    .translate(-wordInk.left(), -wordInk.top())
                                    .map(word);
    painter.fillPath(placed, Qt::black);

    // Capitals 8 pixels high, their centres spread evenly along the box's bottom.
    const QString tagline = QStringLiteral("BOOK VIEWER");
    const QFont small = PixelFont(fonts.captions, 11, QFont::Bold);
    constexpr double kCapHeight = 8.0;
    constexpr double kHalfLetter = 3.5;
    const double capsTop = box.bottom() - kCapHeight;
    // The first and last centres sit 3.5 inside the box, and the ten gaps between the eleven
    // characters share the rest: (177.5 - 7) / 10 = 17.05.
    const double step = (box.width() - 2 * kHalfLetter) / (tagline.size() - 1);
    for (int i = 0; i < tagline.size(); ++i) {
        // A space has no ink, and its zero height would be a divisor below. It still uses up a
        // step, which makes the gap between the words.
        if (tagline[i] == ' ') continue;
        const QPainterPath letter = TextPath(small, tagline.mid(i, 1));
        const QRectF ink = letter.boundingRect();
        // Each letter is brought to the same height of 8 and keeps its proportions: ink of 6 by
        // 7.5 becomes 6.4 wide.
        const double width = ink.width() * kCapHeight / ink.height();
        const double centre = box.left() + kHalfLetter + i * step;
        painter.fillPath(StretchPathTo(letter, QRectF(centre - width / 2, capsTop, width, kCapHeight)), Qt::black);
    }

    // Halfway between the word's lowest ink and the tops of the capitals, so the rule follows the
    // font's proportions.
    const double ruleY = (placed.boundingRect().bottom() + capsTop) / 2.0;
    painter.fillRect(QRectF(box.center().x() - 40.0, ruleY - 0.5, 80.0, 1.0), Qt::black);
    QPainterPath diamond;
    diamond.moveTo(box.center().x(), ruleY - 3.0);
    diamond.lineTo(box.center().x() + 3.0, ruleY);
    diamond.lineTo(box.center().x(), ruleY + 3.0);
    diamond.lineTo(box.center().x() - 3.0, ruleY);
    diamond.closeSubpath();
    painter.fillPath(diamond, Qt::black);
}

}  // namespace

QImage PaintTitlePage(const FontChoice& fonts) {
    QImage page(kPageWidth, kPageHeight, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    PaintRules(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintLogo(painter, fonts);
    PaintTitleCaptions(painter, fonts.captions);
    return page;
}

}  // namespace screen_images
