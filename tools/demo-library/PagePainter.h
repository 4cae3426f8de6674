#pragma once
// Paints the demo pages: a header band with the book's title, a framed
// page with its number large in a disc, and a row of marks that fills up
// in reading order, so every page turn is plain to see.

#include <QImage>
#include <QSize>

#include "BookPlan.h"
#include "PageFonts.h"

namespace demo_library {

inline constexpr QSize kPageSize{600, 850};

// One page, or a spread twice as wide with one page on each half.
QImage PaintImage(const BookPlan& book, const PageFonts& fonts, const PlannedImage& image);

}  // namespace demo_library
