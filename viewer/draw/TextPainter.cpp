/*
 * Draws and measures text with Qt directly on a surface's pixels. Both painting functions wrap the
 * surface's memory in a QImage without copying, so what the painter draws lands in the surface
 * itself. PaintText, PaintTextInBox and TextWidth all take their font from MakeFont, which keeps
 * measured and drawn text in agreement.
 */
#include "viewer/draw/TextPainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

namespace folivo {

namespace {

QFont MakeFont(const std::optional<FontChoice>& choice) {
    QFont font;
    if (!choice) {
        // The screen's default font: a bold face about 16 pixels high.
        QStringList families;
        for (const std::string& f : FontFamiliesFor("System")) families << QString::fromStdString(f);
        font.setFamilies(families);
        font.setPixelSize(16);
        font.setBold(true);
        return font;
    }
    QStringList families;
    for (const std::string& f : FontFamiliesFor(choice->name)) families << QString::fromUtf8(f.c_str());
    font.setFamilies(families);
    // The sign of the height is ignored and zero means the default: -24 and 24 both give 24
    // pixels, 0 gives 16.
    font.setPixelSize(choice->height != 0 ? std::abs(choice->height) : 16);
    font.setBold(IsBoldWeight(choice->weight));
    font.setItalic(choice->italic);
    return font;
}

// The length is passed on because a string_view need not end in a null.
QString FromUtf8(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

void PaintText(Surface& surface, std::string_view utf8, int x, int y, std::uint32_t rgb,
               const std::optional<FontChoice>& font) {
    if (surface.StoredWidth() == 0 || surface.StoredHeight() == 0) return;
    // The row stride is the stored width times four bytes, so the image's rows fall exactly on the
    // surface's.
    QImage image(reinterpret_cast<uchar*>(surface.Data()), surface.StoredWidth(), surface.StoredHeight(),
                 surface.StoredWidth() * 4, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(MakeFont(font));
    painter.setPen(QColor::fromRgb(rgb));
    const QString text = FromUtf8(utf8);
    // The rectangle reaches far past the surface so that it does not cut the text itself, even
    // from a negative x: on a 640-wide surface, x = -500 still leaves it ending at 1780.
    painter.drawText(QRect(x, y, surface.StoredWidth() * 2 + 1000, surface.StoredHeight() * 2 + 1000),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void PaintTextInBox(Surface& surface, std::string_view utf8, const TRect& box, std::uint32_t rgb,
                    const std::optional<FontChoice>& font) {
    if (surface.StoredWidth() == 0 || surface.StoredHeight() == 0 || box.Right <= box.Left || box.Bottom <= box.Top)
        return;
    QImage image(reinterpret_cast<uchar*>(surface.Data()), surface.StoredWidth(), surface.StoredHeight(),
                 surface.StoredWidth() * 4, QImage::Format_RGB32);
    QPainter painter(&image);
    const QRect area(box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top);
    // Centred text with more lines than fit would spill out above and below the box; the clip
    // holds it inside.
    painter.setClipRect(area);
    painter.setFont(MakeFont(font));
    painter.setPen(QColor::fromRgb(rgb));
    // Paths and Japanese have no spaces to break at: a line breaks
    // wherever the box ends.
    painter.drawText(area, Qt::AlignCenter | Qt::TextWrapAnywhere, FromUtf8(utf8));
}

int TextWidth(std::string_view utf8, const std::optional<FontChoice>& font) {
    // Measured on an image, the device PaintText draws on.
    QImage device(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics(MakeFont(font), &device);
    const QString text = FromUtf8(utf8);
    if (text.isEmpty()) return 0;
    // right() is the last column covered, hence the added one: a glyph reaching column 41 needs 42
    // pixels even if the advance is 40.
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
}

}  // namespace folivo
