#pragma once

// Where Folivo puts the rows of a book: page slots taken two by two, slot
// 2k on the left half of the screen and 2k + 1 on the right. A right-reading
// book gives each row the next slot, a spread two (its left page first). A
// left-reading book takes its rows in pairs, the earlier on the right: two
// spreads fill two facing pairs, each with its own halves, and any other
// pair is shown whole, one row a side. A row whose picture is missing is
// passed over, as the viewer passes over it; so is a line that is no entry.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/book/FileKind.h"
#include "core/book/PageEntry.h"

namespace zelkit {

struct TPageSlot {
    int Row = -1;  // -1: the slot shows nothing
    folivo::TRect Rect{};
};

// The slots of a book of these rows; exists tells whether a row's picture
// is there.
std::vector<TPageSlot> PageSlots(const std::vector<std::string>& rows, folivo::TFileKind bookKind,
                                 const std::function<bool(const folivo::TPageEntry&)>& exists);

// The facing pair that shows the row (its first page, for a spread); none
// when the row shows on no page.
struct TFacingPair {
    TPageSlot Left;
    TPageSlot Right;
};
std::optional<TFacingPair> FacingPairOf(const std::vector<TPageSlot>& pageSlots, int row);

}  // namespace zelkit
