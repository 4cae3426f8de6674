/*
 * Outlines the word "Folivo" in slanted bold at 100 pixels; callers scale it.
 */
#include "Logo.h"

#include "TextArt.h"

namespace screen_images {

QPainterPath LogoWord(const QString& family) {
    return TextPath(PixelFont(family, 100, QFont::Bold, true), QStringLiteral("Folivo"));
}

}  // namespace screen_images
