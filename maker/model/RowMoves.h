#pragma once

// Where selected rows go when they are moved: one step up or down with the
// menu's arrows, or dragged to a place in the list. Each move is told as the
// new order of a stretch of rows and the rows selected afterwards, so that
// the list can make it, and take it back, as one change.

#include <vector>

namespace zelkit {

struct TRowMove {
    // The stretch that changes begins at First; Order[k] is the row (an
    // index before the move) that comes to First + k. Empty: nothing moves.
    int First = 0;
    std::vector<int> Order;
    // The rows selected after the move, ascending.
    std::vector<int> SelectedAfter;
};

// Each selected row trades places with the one above and takes the
// selection with it, so a run of selected rows moves up as a block; a
// selected first row has nowhere to go and stays, and a row that a block
// passed loses its selection. selected is ascending.
TRowMove MoveUp(int count, const std::vector<int>& selected);
TRowMove MoveDown(int count, const std::vector<int>& selected);

// The selected rows, in their order, put together before the row that was
// at index before (count: after the last row); they stay selected.
TRowMove MoveBefore(int count, const std::vector<int>& selected, int before);

}  // namespace zelkit
