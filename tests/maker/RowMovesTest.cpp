// Where dragged rows go: the selected rows, in their order, put together at
// the place they were dropped, the rest keeping theirs.

#include <gtest/gtest.h>

#include "maker/model/RowMoves.h"

namespace zelkit {
namespace {

// The rows after a move, named by their index before it.
std::vector<int> RowsAfter(int count, const TRowMove& move) {
    std::vector<int> rows(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) rows[i] = i;
    for (std::size_t k = 0; k < move.Order.size(); ++k) rows[move.First + k] = move.Order[k];
    return rows;
}

TEST(RowMoves, DraggedRowsArePutTogetherWhereTheyAreDropped) {
    struct Case {
        const char* what;
        std::vector<int> selected;
        int before;
        std::vector<int> rows;
        std::vector<int> selectedAfter;
        bool moves;
    };
    const std::vector<Case> cases = {
        {"one row to the top", {3}, 0, {3, 0, 1, 2, 4}, {0}, true},
        {"one row to the end", {1}, 5, {0, 2, 3, 4, 1}, {4}, true},
        {"a run down", {0, 1}, 4, {2, 3, 0, 1, 4}, {2, 3}, true},
        {"rows apart gathered", {0, 2, 4}, 2, {1, 0, 2, 4, 3}, {1, 2, 3}, true},
        {"rows apart to the end", {0, 2}, 5, {1, 3, 4, 0, 2}, {3, 4}, true},
        {"onto itself", {2}, 2, {0, 1, 2, 3, 4}, {2}, false},
        {"just below itself", {2}, 3, {0, 1, 2, 3, 4}, {2}, false},
        {"a run inside itself", {1, 2, 3}, 2, {0, 1, 2, 3, 4}, {1, 2, 3}, false},
    };
    for (const Case& c : cases) {
        const TRowMove move = MoveBefore(5, c.selected, c.before);
        EXPECT_EQ(RowsAfter(5, move), c.rows) << c.what;
        EXPECT_EQ(move.SelectedAfter, c.selectedAfter) << c.what;
        EXPECT_EQ(!move.Order.empty(), c.moves) << c.what;
    }
}

// Only the stretch that changes is told: a move near the end of a long
// list names a few rows, not all of them.
TEST(RowMoves, OnlyTheStretchThatChangesIsTold) {
    const TRowMove move = MoveUp(100000, {99998, 99999});
    EXPECT_EQ(move.First, 99997);
    EXPECT_EQ(move.Order, (std::vector<int>{99998, 99999, 99997}));
    EXPECT_EQ(move.SelectedAfter, (std::vector<int>{99997, 99998}));
}

}  // namespace
}  // namespace zelkit
