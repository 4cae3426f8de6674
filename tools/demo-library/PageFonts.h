#pragma once
// The typefaces the pages are drawn in, picked by family name, best first,
// so that a machine without the Japanese fonts still writes every page.

#include <QString>

namespace demo_library {

struct PageFonts {
    QString text;      // titles and captions, Japanese
    QString numerals;  // the large page number
};

// Says on stderr when a role falls back to Qt's default face.
PageFonts ChoosePageFonts();

}  // namespace demo_library
