/*
 * Looks a picture up by exact, case-sensitive name in the build-time table; the first match wins.
 */
#include "viewer/images/ScreenImages.h"

#include "viewer/images/EmbeddedImages.h"

namespace folivo {

std::span<const unsigned char> ScreenImageBmp(std::string_view name) {
    for (const detail::EmbeddedImage& image : detail::EmbeddedImages()) {
        if (image.name == name) return image.bytes;
    }
    return {};
}

}  // namespace folivo
