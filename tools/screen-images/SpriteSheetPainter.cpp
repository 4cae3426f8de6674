/*
 * Builds the whole sprite sheet from the table of regions, which alone decides what is painted and
 * where. The table is checked first, then each entry gets its red box and a picture of exactly its
 * own size, chosen by its kind of art and drawn unscaled at its top-left corner. A table that
 * breaks the spacing rule, or names a caption that does not exist, ends the run with an exception,
 * so no partial sheet is returned.
 */
#include "SpriteSheetPainter.h"

#include <QPainter>
#include <stdexcept>
#include <string>

#include "Banner.h"
#include "Buttons.h"
#include "Captions.h"
#include "FrameBars.h"
#include "Labels.h"
#include "MenuPanel.h"
#include "viewer/images/SpriteSheet.h"

namespace screen_images {
namespace {

// A string_view need not end in a zero byte, so its length is passed along.
QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

QRect ToQRect(const PixelRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

// The boxes are never blitted, so each must lie wholly outside every region.
void CheckBoxesClearOfRegions() {
    for (const SheetRegion& boxed : kSheetRegions) {
        // This is the region grown by one pixel on each side. For a region covering 10 to 14, it
        // covers 9 to 15, so a neighbour may start at 16 but not at 15. The four corners are
        // tested too, although DrawBox leaves them unpainted. Two boxes may share pixels.
        const QRect box = ToQRect(boxed.rect).adjusted(-1, -1, 1, 1);
        const QRect inside = ToQRect(boxed.rect);
        for (const SheetRegion& other : kSheetRegions) {
            const QRect area = ToQRect(other.rect);
            for (int y = box.top(); y <= box.bottom(); ++y) {
                for (int x = box.left(); x <= box.right(); ++x) {
                    // A region never collides with itself, because its own pixels are skipped by
                    // the first test.
                    if (!inside.contains(x, y) && area.contains(x, y)) {
                        throw std::logic_error("the box of \"" + std::string(boxed.text) + "\" runs into \"" +
                                               std::string(other.text) + "\"");
                    }
                }
            }
        }
    }
}

// The red box runs along the pixels just outside the region, leaving out its
// corner pixels: the sheet's top-left pixel, which gives the viewer its
// colour key, is such a corner and must stay white.
void DrawBox(QPainter& painter, const QRect& region) {
    const QColor red(255, 0, 0);
    // QRect's right() and bottom() name the last pixel inside, so adding 1 gives the first one
    // outside. Strips exactly as long as the region's sides are what leave the corners white.
    painter.fillRect(region.left(), region.top() - 1, region.width(), 1, red);
    painter.fillRect(region.left(), region.bottom() + 1, region.width(), 1, red);
    painter.fillRect(region.left() - 1, region.top(), 1, region.height(), red);
    painter.fillRect(region.right() + 1, region.top(), 1, region.height(), red);
}

// Links a region to its title caption by exact text, so the two tables must spell it alike. The
// result refers to the table's own entry.
const TitleCaption& CaptionNamed(std::string_view text) {
    for (const TitleCaption& caption : kTitleCaptions) {
        if (caption.text == text) return caption;
    }
    throw std::logic_error("no title caption \"" + std::string(text) + "\"");
}

QImage PaintRegion(const SheetRegion& region, const FontChoice& fonts, const QFont& labelFont) {
    const QSize size(region.rect.width(), region.rect.height());
    // There is no default case, so a compiler can warn when a new kind of art is not handled; the
    // throw below catches a value outside the enum.
    switch (region.art) {
        case Art::Swatch: {
            QImage swatch(size, QImage::Format_RGB32);
            swatch.fill(QColor::fromRgb(region.rgb));
            return swatch;
        }
        case Art::Caption:
            return HighlightPiece(size, CaptionNamed(region.text), fonts.captions);
        case Art::MenuPanel:
            return MenuPanelPiece(size, fonts.logo);
        case Art::ItemLit:
            return MenuItemPiece(size, true);
        case Art::ItemUnlit:
            return MenuItemPiece(size, false);
        case Art::Label:
            return LabelPiece(size, ToQString(region.text), labelFont, QColor(255, 238, 190));
        case Art::SpareCaption:
            return LabelPiece(size, ToQString(region.text), labelFont, QColor(235, 30, 30));
        case Art::SolidArrow:
            return ArrowPiece(size, region.direction, false);
        case Art::OutlinedArrow:
            return ArrowPiece(size, region.direction, true);
        case Art::FontButton:
            return FontButtonPiece(size, fonts.banner);
        case Art::HorizontalBar:
            return HorizontalBarPiece(size);
        case Art::VerticalBar:
            return VerticalBarPiece(size);
        case Art::Banner:
            return BannerPiece(size, fonts.banner);
        case Art::BlueSquare:
            return SquarePiece(size, QColor::fromRgb(region.rgb));
    }
    throw std::logic_error("unknown art");
}

}  // namespace

QImage PaintSpriteSheet(const FontChoice& fonts) {
    CheckBoxesClearOfRegions();
    // Chosen once, so that all labels on the sheet share one size.
    const QFont labelFont = LabelFont(fonts.japanese);
    std::printf("Label size: %d pixels\n", labelFont.pixelSize());

    QImage sheet(kSheetWidth, kSheetHeight, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (const SheetRegion& region : kSheetRegions) {
        const QRect rect = ToQRect(region.rect);
        // The check above ensures that a box drawn here cannot cover a region painted in an
        // earlier turn.
        DrawBox(painter, rect);
        painter.drawImage(rect.topLeft(), PaintRegion(region, fonts, labelFont));
    }
    return sheet;
}

}  // namespace screen_images
