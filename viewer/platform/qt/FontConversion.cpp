#include "viewer/platform/qt/FontConversion.h"

#include <cmath>

namespace folivo {

QFont ToQFont(const FontChoice& choice) {
    QFont font(QString::fromUtf8(choice.name));
    if (choice.height > 0) font.setPixelSize(choice.height);
    font.setWeight(IsBoldWeight(choice.weight) ? QFont::Bold : QFont::Normal);
    font.setItalic(choice.italic);
    return font;
}

FontChoice FromQFont(const QFont& font, double dotsPerInch) {
    FontChoice choice;
    choice.name = font.family().toStdString();
    if (font.pixelSize() > 0) {
        choice.height = font.pixelSize();
    } else if (font.pointSizeF() > 0) {
        choice.height = PixelsFromPoints(font.pointSizeF(), dotsPerInch);
    }
    // Qt weighs fonts on the same 100 to 900 scale, so one rule reads both.
    choice.weight = IsBoldWeight(font.weight()) ? kBoldWeight : kNormalWeight;
    choice.italic = font.italic();
    return choice;
}

int PixelsFromPoints(double points, double dotsPerInch) {
    return static_cast<int>(std::lround(points * dotsPerInch / 72.0));
}

}  // namespace folivo
