#pragma once
// Where the title page's captions lie. The title screen draws TITLE2 with its
// top-left at (cx - 160, cy - 240) and lays its hotspots over these captions;
// on hover it stretches the highlighted caption from the sprite sheet over
// the caption, to the rectangle given here in TITLE2's own coordinates.

#include <string_view>

#include "viewer/images/SpriteSheet.h"

namespace screen_images {

struct TitleCaption {
    std::string_view text;  // also names the highlighted caption in the sheet
    PixelRect ink;          // the caption's ink in TITLE2
    PixelRect highlight;    // where the highlighted caption lands, in TITLE2
};

inline constexpr TitleCaption kTitleCaptions[] = {
    {"640 : 480", {9, 174, 88, 189}, {6, 171, 90, 191}},
    {"800 : 600", {102, 174, 182, 189}, {99, 171, 184, 191}},
    {"1024 : 768", {195, 174, 278, 189}, {192, 171, 281, 192}},
    {"LOAD", {98, 448, 142, 463}, {95, 446, 144, 466}},
    {"EXIT", {151, 448, 189, 463}, {148, 446, 192, 466}},
};

}  // namespace screen_images
