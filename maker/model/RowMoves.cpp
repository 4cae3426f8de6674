#include "maker/model/RowMoves.h"

#include <algorithm>

namespace zelkit {

namespace {

// The stretch of order that differs from where its rows were, with the
// selection: an order that puts every row back where it was moves nothing.
TRowMove Stretch(const std::vector<int>& order, const std::vector<char>& selected) {
    TRowMove move;
    const int count = static_cast<int>(order.size());
    int first = 0;
    while (first < count && order[first] == first) ++first;
    int end = count;
    while (end > first && order[end - 1] == end - 1) --end;
    if (first < end) {
        move.First = first;
        move.Order.assign(order.begin() + first, order.begin() + end);
    }
    for (int i = 0; i < count; ++i)
        if (selected[i]) move.SelectedAfter.push_back(i);
    return move;
}

// Runs the arrows' walk over the rows' places: row i trades with row i +
// step wherever row i is selected.
TRowMove Step(int count, const std::vector<int>& chosen, bool up) {
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) order[i] = i;
    std::vector<char> selected(static_cast<std::size_t>(count), 0);
    for (int i : chosen) selected[i] = 1;
    const auto trade = [&](int i, int j) {
        if (!selected[i]) return;
        std::swap(order[i], order[j]);
        selected[j] = 1;
        selected[i] = 0;
    };
    if (up)
        for (int i = 1; i < count; ++i) trade(i, i - 1);
    else
        for (int i = count - 2; i >= 0; --i) trade(i, i + 1);
    return Stretch(order, selected);
}

}  // namespace

TRowMove MoveUp(int count, const std::vector<int>& selected) { return Step(count, selected, true); }

TRowMove MoveDown(int count, const std::vector<int>& selected) { return Step(count, selected, false); }

TRowMove MoveBefore(int count, const std::vector<int>& chosen, int before) {
    std::vector<char> isChosen(static_cast<std::size_t>(count), 0);
    for (int i : chosen) isChosen[i] = 1;
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(count));
    const auto keep = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            if (!isChosen[i]) order.push_back(i);
    };
    keep(0, before);
    const int blockStart = static_cast<int>(order.size());
    order.insert(order.end(), chosen.begin(), chosen.end());
    keep(before, count);
    std::vector<char> selected(static_cast<std::size_t>(count), 0);
    std::fill(selected.begin() + blockStart, selected.begin() + blockStart + static_cast<int>(chosen.size()), 1);
    return Stretch(order, selected);
}

}  // namespace zelkit
