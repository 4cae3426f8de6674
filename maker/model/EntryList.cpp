/*
 * Keeps the rows and announces each edit to the Qt views. Single-row edits and open changes alter
 * the rows directly; Reorder and RemoveRows only push a step, and QUndoStack::push runs its redo,
 * which comes back through the friend TListStep to PlaceRows or RemoveRowsAt. A direct edit
 * outside a change ends the history, because the steps store row indexes. The modified state is
 * worked out from the stack's clean index, the steps around it, FMarked and the open change.
 */
#include "maker/model/EntryList.h"

#include <algorithm>

#include <QString>

#include "core/book/PageEntry.h"
#include "core/text/Cp932.h"
#include "maker/model/ListSteps.h"

namespace zelkit {

int BookKindNumber(folivo::TFileKind kind) {
    switch (kind) {
        case folivo::TFileKind::fkBookLeft:
            return 1;
        case folivo::TFileKind::fkBookRight:
            return 2;
        case folivo::TFileKind::fkGroup:
            return kGroupBookKind;
        case folivo::TFileKind::fkOther:
        case folivo::TFileKind::fkBook:
            break;
    }
    // A generic ".folv" book is never made; it only arrives from elsewhere.
    return kNoBookKind;
}

TEntryList::TEntryList() = default;
TEntryList::~TEntryList() = default;

void TEntryList::AddRow(std::string_view bytes) {
    const int at = Count();
    beginInsertRows(QModelIndex(), at, at);
    FRows.emplace_back(bytes);
    endInsertRows();
    Edited();
}

void TEntryList::SetRow(int index, std::string_view bytes) {
    FRows.at(static_cast<std::size_t>(index)) = bytes;
    emit dataChanged(this->index(index), this->index(index));
    Edited();
}

// index must name an existing row: unlike SetRow, erase checks nothing.
void TEntryList::DeleteRow(int index) {
    beginRemoveRows(QModelIndex(), index, index);
    FRows.erase(FRows.begin() + index);
    endRemoveRows();
    Edited();
}

void TEntryList::ExchangeRows(int a, int b) {
    std::swap(FRows.at(static_cast<std::size_t>(a)), FRows.at(static_cast<std::size_t>(b)));
    emit dataChanged(index(a), index(a));
    emit dataChanged(index(b), index(b));
    Edited();
}

// An edit no step records: the steps before it would no longer find their
// rows, so the history ends here, keeping whether the list was modified.
void TEntryList::Edited() {
    if (FChange.Open || FHistory.count() == 0) return;
    // Read before clear(), which deletes the steps Modified() looks at and makes the stack clean.
    FMarked = Modified();
    FHistory.clear();
}

void TEntryList::Clear() {
    beginResetModel();
    FRows.clear();
    endResetModel();
    // A modified list stays modified when emptied; only SetModified(false) drops the mark.
    FMarked = Modified();
    FHistory.clear();
}

// A saved state the history can no longer reach (steps undone past it and
// then replaced) is taken as differing from the list.
bool TEntryList::Modified() const {
    if (FMarked || (FChange.Open && FChange.TookIn)) return true;
    const int saved = FHistory.cleanIndex();
    if (saved < 0) return true;
    const int now = FHistory.index();
    // Command i leads from state i to state i + 1, so saved 1 and now 3 look at commands 1 and 2,
    // and so do saved 3 and now 1. The cast needs every command on the stack to be a TListStep.
    for (int i = std::min(saved, now); i < std::max(saved, now); ++i)
        if (static_cast<const TListStep*>(FHistory.command(i))->TookIn()) return true;
    return false;
}

void TEntryList::SetModified(bool modified) {
    if (modified) {
        // Kept with the open change, so that cancelling or undoing it takes the flag back too.
        if (FChange.Open)
            FChange.TookIn = true;
        else
            FMarked = true;
        return;
    }
    FMarked = false;
    FHistory.setClean();
}

void TEntryList::BeginChange(const QString& text) {
    // Changes do not nest: a second call keeps the first snapshot, and the first EndChange closes
    // it.
    if (FChange.Open) return;
    FChange = {true, text, Count(), false, FFileName};
}

void TEntryList::EndChange() {
    if (!FChange.Open) return;
    // Closed before anything else, so Modified() no longer sees this change's flag and
    // change.TookIn has to be passed on by hand.
    TOpenChange change = std::move(FChange);
    FChange = {};
    if (Count() < change.CountBefore) {
        // Not a change of the kind a step can tell: kept, but not undoable.
        FMarked = FMarked || change.TookIn || Modified();
        FHistory.clear();
        return;
    }
    // A new file name or a set flag is enough for a step, even with no rows added.
    if (Count() == change.CountBefore && !change.TookIn && FFileName == change.FileNameBefore) return;
    // With 5 rows before and 8 now, rows 5 to 7 are copied. Edits to rows before CountBefore would
    // not be in the step.
    std::vector<std::string> added(FRows.begin() + change.CountBefore, FRows.end());
    FHistory.push(new TRowsAddedStep(*this, change.Text, change.CountBefore, std::move(added), change.TookIn,
                                     change.FileNameBefore, FFileName));
}

void TEntryList::CancelChange() {
    if (!FChange.Open) return;
    TruncateRows(FChange.CountBefore);
    FFileName = FChange.FileNameBefore;
    FChange = {};
}

void TEntryList::Reorder(int first, std::vector<int> order, std::vector<int> selectedBefore,
                         std::vector<int> selectedAfter, const QString& text) {
    // order must name each row of the stretch exactly once; PlaceRows moves the strings out, so a
    // repeated row would lose its text.
    if (order.empty()) return;
    FHistory.push(new TRowsReorderedStep(*this, text, first, std::move(order), std::move(selectedBefore),
                                         std::move(selectedAfter)));
}

void TEntryList::RemoveRows(const std::vector<int>& rows, const QString& text) {
    if (rows.empty()) return;
    FHistory.push(new TRowsRemovedStep(*this, text, rows));
}

void TEntryList::InsertRowsAt(int at, const std::vector<std::string>& rows) {
    if (rows.empty()) return;
    // Qt takes the last index inclusively: 3 rows at 4 are announced as 4 to 6. An empty insert
    // would give a last index below the first, hence the return above.
    beginInsertRows(QModelIndex(), at, at + static_cast<int>(rows.size()) - 1);
    FRows.insert(FRows.begin() + at, rows.begin(), rows.end());
    endInsertRows();
}

void TEntryList::TruncateRows(int count) {
    if (count >= Count()) return;
    beginRemoveRows(QModelIndex(), count, Count() - 1);
    FRows.resize(static_cast<std::size_t>(count));
    endRemoveRows();
}

// Each run of neighbouring rows goes at once, the last run first, so the
// indexes of the runs still to go hold.
void TEntryList::RemoveRowsAt(const std::vector<int>& rows) {
    std::size_t end = rows.size();
    while (end > 0) {
        std::size_t start = end - 1;
        while (start > 0 && rows[start - 1] == rows[start] - 1) --start;
        // Rows {1, 2, 5} go as 5, then 1 to 2. The list must be ascending without duplicates, or a
        // repeated index would remove a neighbour as well.
        beginRemoveRows(QModelIndex(), rows[start], rows[end - 1]);
        FRows.erase(FRows.begin() + rows[start], FRows.begin() + rows[end - 1] + 1);
        endRemoveRows();
        end = start;
    }
}

void TEntryList::PlaceRows(int first, const std::vector<int>& order) {
    std::vector<std::string> placed;
    placed.reserve(order.size());
    // All rows are lifted out before any is written back, since a place may hold a row still to be
    // moved. With first 2 and order {4, 2, 3}, old row 4 comes to 2, row 2 to 3 and row 3 to 4.
    for (int from : order) placed.push_back(std::move(FRows[static_cast<std::size_t>(from)]));
    for (std::size_t k = 0; k < placed.size(); ++k) FRows[static_cast<std::size_t>(first) + k] = std::move(placed[k]);
    emit dataChanged(index(first), index(first + static_cast<int>(order.size()) - 1));
}

std::string TEntryList::RowPath(int index) const { return MakesGroup() ? Row(index) : folivo::EntryPath(Row(index)); }

int TEntryList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

QVariant TEntryList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count()) return {};
    if (role != Qt::DisplayRole) return {};
    return QString::fromStdString(folivo::cp932::ToUtf8ForDisplay(Row(index.row())));
}

Qt::ItemFlags TEntryList::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

}  // namespace zelkit
