#include "RightPage.h"

#include <QPainter>

#include "FrameBars.h"
#include "KeyedArt.h"
#include "viewer/images/SpriteSheet.h"

namespace screen_images {
namespace {

constexpr int kFrameSteps = 9;  // the sheet's bar blocks are 9 pixels across

// A sheet region stretched to `onPage` the way the viewer's blits stretch
// (each destination pixel takes the source pixel its position falls in),
// copied without its key-coloured pixels.
void BlitKeyed(QImage& page, const QImage& sheet, const PixelRect& region, const QRect& onPage) {
    for (int y = 0; y < onPage.height(); ++y) {
        for (int x = 0; x < onPage.width(); ++x) {
            const QRgb pixel = sheet.pixel(region.left + x * region.width() / onPage.width(),
                                           region.top + y * region.height() / onPage.height());
            if ((pixel | 0xFF000000u) != kKeyWhite) page.setPixel(onPage.left() + x, onPage.top() + y, pixel);
        }
    }
}

// One band of the frame, `thickness` wide, shaded across.
void PaintBar(QImage& page, const QRect& bar, bool horizontal) {
    const int thickness = horizontal ? bar.height() : bar.width();
    for (int y = bar.top(); y <= bar.bottom(); ++y) {
        for (int x = bar.left(); x <= bar.right(); ++x) {
            const int across = horizontal ? y - bar.top() : x - bar.left();
            page.setPixel(x, y, FrameBlue(across * kFrameSteps / thickness, kFrameSteps).rgb());
        }
    }
}

}  // namespace

QImage PaintRightPage(const QImage& sheet) {
    QImage page(kPageWidth, kPageHeight, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.fillRect(0, 0, 1, kPageHeight, Qt::black);
        painter.fillRect(30, 30, 260, 420, Qt::black);
    }
    // As the bookshelf lays them: the horizontal bars across the corners.
    PaintBar(page, QRect(20, 30, 10, 420), false);
    PaintBar(page, QRect(290, 30, 10, 420), false);
    PaintBar(page, QRect(20, 20, 280, 10), true);
    PaintBar(page, QRect(20, 450, 280, 10), true);

    // The book list's scroll buttons, at the page positions the bookshelf uses.
    BlitKeyed(page, sheet, FindRegion(Art::SolidArrow, Direction::Up).rect, QRect(284, 30, 20, 23));
    BlitKeyed(page, sheet, FindRegion(Art::SolidArrow, Direction::Down).rect, QRect(284, 427, 20, 23));
    return page;
}

}  // namespace screen_images
