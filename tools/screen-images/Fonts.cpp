/*
 * Picks one font family for each role by walking a preference list and taking the first installed
 * name, reporting each result on standard output.
 */
#include "Fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <cstdio>

namespace screen_images {
namespace {

QString FirstInstalled(const char* role, const QStringList& preferences) {
    for (const QString& family : preferences) {
        if (QFontDatabase::hasFamily(family)) {
            std::printf("%s font: %s\n", role, qPrintable(family));
            return family;
        }
    }
    // Qt substitutes something; the pictures still come out, only plainer.
    std::printf("%s font: none of %s installed, using Qt's default\n", role, qPrintable(preferences.join(", ")));
    // The returned name may not be installed here. A preference list must hold at least one name
    // for this to work.
    return preferences.front();
}

}  // namespace

FontChoice ChooseFonts() {
    // The values fill FontChoice by position, so their order must follow its fields.
    return {
        FirstInstalled("Japanese",
                       {"Noto Sans CJK JP", "IPAGothic", "IPAexGothic", "VL Gothic", "Droid Sans Fallback"}),
        FirstInstalled("Logo", {"P052", "TeX Gyre Pagella", "URW Palladio L", "DejaVu Serif"}),
        FirstInstalled("Caption", {"Nimbus Sans Narrow", "Liberation Sans Narrow", "DejaVu Sans"}),
        FirstInstalled("Banner", {"Nimbus Sans", "Liberation Sans", "DejaVu Sans"}),
    };
}

}  // namespace screen_images
