/*
 * Carries out the undo and redo of each kind of step by calling the list's unrecorded edits
 * through TListStep. The stack calls redo once when a step is pushed, then undo and redo in turn.
 * Steps keep plain row indexes, which hold because the stack runs them in order and the list drops
 * its history on any edit made outside it.
 */
#include "maker/model/ListSteps.h"

#include "maker/model/EntryList.h"

namespace zelkit {

// Friendship is not inherited, so the derived steps reach the list's private edits through these
// forwarders.
void TListStep::InsertRowsAt(int at, const std::vector<std::string>& rows) { FList.InsertRowsAt(at, rows); }
void TListStep::TruncateRows(int count) { FList.TruncateRows(count); }
void TListStep::RemoveRowsAt(const std::vector<int>& rows) { FList.RemoveRowsAt(rows); }
void TListStep::PlaceRows(int first, const std::vector<int>& order) { FList.PlaceRows(first, order); }
void TListStep::SetFileName(const std::string& name) { FList.FFileName = name; }
int TListStep::Count() const { return FList.Count(); }
const std::string& TListStep::Row(int index) const { return FList.Row(index); }

void TListStep::Select(const std::vector<int>& rows) {
    // Calling an empty std::function would throw, so a list without a handler is passed over.
    if (FList.OnSelect) FList.OnSelect(rows);
}

TRowsAddedStep::TRowsAddedStep(TEntryList& list, const QString& text, int first, std::vector<std::string> rows,
                               bool tookIn, std::string fileNameBefore, std::string fileNameAfter)
    : TListStep(list, text),
      FFirst(first),
      FRows(std::move(rows)),
      FTookIn(tookIn),
      FFileNameBefore(std::move(fileNameBefore)),
      FFileNameAfter(std::move(fileNameAfter)) {}

void TRowsAddedStep::undo() {
    // The added rows are the last ones whenever this step is the next to undo, so cutting at
    // FFirst removes just them.
    TruncateRows(FFirst);
    SetFileName(FFileNameBefore);
    Select({});
}

// The rows are in the list already when the step is recorded.
void TRowsAddedStep::redo() {
    // Skips only the redo that push makes; inserting then would double the rows.
    if (FDone) {
        FDone = false;
        return;
    }
    InsertRowsAt(FFirst, FRows);
    SetFileName(FFileNameAfter);
    Select({});
}

TRowsReorderedStep::TRowsReorderedStep(TEntryList& list, const QString& text, int first, std::vector<int> order,
                                       std::vector<int> selectedBefore, std::vector<int> selectedAfter)
    : TListStep(list, text),
      FFirst(first),
      FOrder(std::move(order)),
      FSelectedBefore(std::move(selectedBefore)),
      FSelectedAfter(std::move(selectedAfter)) {}

void TRowsReorderedStep::undo() {
    // Each row goes back to the place it came from.
    std::vector<int> back(FOrder.size());
    // Inverts the order: with FFirst 2 and FOrder {4, 2, 3}, back becomes {3, 4, 2}.
    for (std::size_t k = 0; k < FOrder.size(); ++k)
        back[static_cast<std::size_t>(FOrder[k] - FFirst)] = FFirst + static_cast<int>(k);
    PlaceRows(FFirst, back);
    Select(FSelectedBefore);
}

void TRowsReorderedStep::redo() {
    PlaceRows(FFirst, FOrder);
    Select(FSelectedAfter);
}

TRowsRemovedStep::TRowsRemovedStep(TEntryList& list, const QString& text, std::vector<int> rows)
    : TListStep(list, text), FIndexes(std::move(rows)) {
    // Copied while the rows are still in the list, since the push that follows removes them.
    // FRows[i] belongs to FIndexes[i].
    for (int index : FIndexes) FRows.push_back(Row(index));
}

// Put back in ascending order, each row comes back at its own index.
void TRowsRemovedStep::undo() {
    std::size_t i = 0;
    // Neighbouring rows return in one insert: {1, 2, 5} puts two rows at 1, then one at 5, which
    // is right only once the lower ones are back.
    while (i < FIndexes.size()) {
        std::size_t end = i + 1;
        while (end < FIndexes.size() && FIndexes[end] == FIndexes[end - 1] + 1) ++end;
        InsertRowsAt(FIndexes[i], std::vector<std::string>(FRows.begin() + static_cast<std::ptrdiff_t>(i),
                                                           FRows.begin() + static_cast<std::ptrdiff_t>(end)));
        i = end;
    }
    Select(FIndexes);
}

void TRowsRemovedStep::redo() {
    RemoveRowsAt(FIndexes);
    Select({});
}

}  // namespace zelkit
