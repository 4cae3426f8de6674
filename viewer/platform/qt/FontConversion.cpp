#include "viewer/platform/qt/FontConversion.h"

#include <cmath>

#include <QFontDatabase>
#include <QStringList>

#include "viewer/graphics/FontFaces.h"

namespace folivo {

QFont ToQFont(const FontChoice& choice) {
    // The font dialog opens on the first face of the list that this system
    // has, so a Windows face name such as "MS ゴシック" finds its stand-in.
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    for (const std::string& face : FontFamiliesFor(choice.name)) {
        const QString name = QString::fromStdString(face);
        if (installed.contains(name, Qt::CaseInsensitive)) families << name;
    }
    if (families.isEmpty()) families << QString::fromStdString(choice.name);
    QFont font;
    font.setFamilies(families);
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
