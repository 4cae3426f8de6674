#pragma once

// The forms were designed in "ＭＳ Ｐゴシック", which this system does not
// have; IPA's proportional Gothic has the same proportions and coverage.

#include <QFont>

namespace zelkit {

inline QFont PGothicFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace zelkit
