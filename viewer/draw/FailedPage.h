#pragma once

// A page that could not be made stands in its place as a marked card: the
// reader meets it where the page would be, in the spread and in the index,
// with its page number and why, and no box waits for a key.

#include <string>

#include "viewer/graphics/Rect.h"
#include "viewer/graphics/Surface.h"

namespace folivo {

// Why a page could not be made: its number as the reader counts pages
// (from 1, in reading order) and what went wrong (UTF-8, naming the file).
struct TFailedPage {
    int number = 0;
    std::string reason;
};

// The text the card shows.
std::string FailedPageText(const TFailedPage& page);

// Draws the card over `to` on the surface, cut at the surface's edges: a
// dark field in a red frame, crossed, and the text where it fits.
void DrawFailedPage(Surface& surface, const TRect& to, const TFailedPage& page);

}  // namespace folivo
