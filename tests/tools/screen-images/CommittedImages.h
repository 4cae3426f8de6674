#pragma once
// The BMP files committed under viewer/images, read once per test run.

#include <functional>
#include <optional>

#include "BmpFile.h"
#include "viewer/images/SpriteSheet.h"

namespace screen_images::testing {

const BmpFile& CommittedImage(const char* name);  // "A", "TITLE2" or "RIGHT2"

// The smallest rectangle holding every pixel of `area` for which `isInk`
// holds; nothing when there is none.
std::optional<PixelRect> InkBounds(const BmpFile& image, const PixelRect& area, const std::function<bool(Rgb)>& isInk);

// The sheet region of the given art whose text is `text`.
const SheetRegion& RegionNamed(Art art, std::string_view text);

// A rectangle given relative to the screen centre, as the title screen and
// the bookshelf give them, in the coordinates of a 320 x 480 page drawn with
// its top-left corner at (cx + dx, cy - 240).
constexpr PixelRect OnPage(PixelRect fromCentre, int dx) {
    return {fromCentre.left - dx, fromCentre.top + 240, fromCentre.right - dx, fromCentre.bottom + 240};
}

}  // namespace screen_images::testing
