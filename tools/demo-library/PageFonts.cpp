/*
 * Picks one installed family for each role by walking a preference list in order, and falls back
 * to the first name when none is present.
 */
#include "PageFonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <cstdio>

namespace demo_library {
namespace {

QString FirstInstalled(const char* role, const QStringList& preferences) {
    for (const QString& family : preferences)
        if (QFontDatabase::hasFamily(family)) return family;
    std::fprintf(stderr, "demo library: no %s font among %s; pages use Qt's default face\n", role,
                 qPrintable(preferences.join(", ")));
    // The name is not installed, but QFont accepts it and Qt substitutes another face when
    // drawing.
    return preferences.front();
}

}  // namespace

PageFonts ChoosePageFonts() {
    return {
        FirstInstalled("Japanese", {"IPAGothic", "IPAPGothic", "Noto Sans CJK JP", "VL Gothic", "Droid Sans Fallback"}),
        FirstInstalled("numeral", {"P052", "TeX Gyre Pagella", "DejaVu Serif", "IPAGothic"}),
    };
}

}  // namespace demo_library
