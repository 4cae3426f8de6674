#pragma once
// The typefaces the pictures are drawn in, picked from what fontconfig
// offers by family name, best first, so that a machine with other fonts
// still draws every picture.

#include <QString>

namespace screen_images {

struct FontChoice {
    QString japanese;  // reading-menu labels
    QString logo;      // the "Folivo" word mark
    QString captions;  // the title page's captions and their highlights
    QString banner;    // "NOW SETTING"
};

// Prints which family each role got.
FontChoice ChooseFonts();

}  // namespace screen_images
