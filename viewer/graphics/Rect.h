#pragma once

// The rectangle every viewer layer measures in: page table rows, blits,
// presents. It is the same type book entries are cut into, so a page's
// rectangle goes from the book to the draw screen unconverted.
#include "core/geometry/Rect.h"
