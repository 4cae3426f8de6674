/*
 * Reads the tests' BMP files by name, keeping each for later calls, and finds the ink in an area
 * of one or the sheet region with a given art and text.
 */
#include "CommittedImages.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

namespace screen_images::testing {

const BmpFile& CommittedImage(const char* name) {
    // Map entries stay in place as others are added, so a reference returned earlier survives
    // later loads.
    static std::map<std::string, BmpFile> loaded;
    auto it = loaded.find(name);
    if (it == loaded.end()) {
        it = loaded.emplace(name, ReadBmp(std::string(FOLIVO_SCREEN_IMAGES_DIR) + "/" + name + ".bmp")).first;
    }
    return it->second;
}

std::optional<PixelRect> InkBounds(const BmpFile& image, const PixelRect& area, const std::function<bool(Rgb)>& isInk) {
    std::optional<PixelRect> bounds;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (!isInk(image.At(x, y))) continue;
            if (!bounds) {
                // Right and bottom are exclusive: a lone inked pixel at (5, 7) gives {5, 7, 6, 8}.
                bounds = PixelRect{x, y, x + 1, y + 1};
            } else {
                bounds->left = std::min(bounds->left, x);
                bounds->top = std::min(bounds->top, y);
                bounds->right = std::max(bounds->right, x + 1);
                bounds->bottom = std::max(bounds->bottom, y + 1);
            }
        }
    }
    return bounds;
}

const SheetRegion& RegionNamed(Art art, std::string_view text) {
    for (const SheetRegion& region : kSheetRegions) {
        if (region.art == art && region.text == text) return region;
    }
    // The returned reference cannot express a miss, so an unmatched text throws.
    throw std::invalid_argument("no sheet region \"" + std::string(text) + "\"");
}

}  // namespace screen_images::testing
