#pragma once

#include <vector>

#include "viewer/book/Book.h"
#include "viewer/draw/DrawScreen.h"
#include "viewer/graphics/Rect.h"

namespace folivo {

// How the reader asked for pages to be fitted to their halves.
struct TPageFit {
    bool Stretch = false;          // every page fills its half
    bool KeepProportions = false;  // a page is scaled by one factor both ways
};

enum class THalf { Left, Right };

// Where page p stands on a screen W × H when shown on the given half. As
// pages have always stood: a page narrower than its half stands against the
// spine at its own width, a wider one fills the half, and one lower than the
// screen is centred at its own height, unless pages are stretched. With
// proportions kept, the page is scaled by one factor to fit its half (never
// enlarged unless stretched), against the spine and centred upright; the
// two halves of one spread's picture take the same factor, so they meet at
// the spine as one picture.
TRect PagePlace(const TBook& book, int p, THalf half, int W, int H, TPageFit fit);

// The pages of the spread whose left page is `spread` as a settled frame on
// a screen W × H shows them: those of the book, each with its rectangle and
// its place.
std::vector<TPageShown> SpreadShown(const TBook& book, int spread, int W, int H, TPageFit fit);

}  // namespace folivo
