// Moving, removing and recycling the selected rows, each one step of the
// list's history. None of these marks the list as modified: a list that
// was only reordered or pruned is not offered for saving.

#include <QItemSelection>

#include "maker/form/Form1.h"
#include "maker/form/RecycleBin.h"
#include "maker/model/RowMoves.h"

namespace zelkit {

namespace {

const QString kMoveText = QStringLiteral("行の移動");
const QString kRemoveText = QStringLiteral("行の削除");
// Undo brings the rows back, never the files: the menu says so.
const QString kRecycleText = QStringLiteral("行の削除（ゴミ箱へ送ったファイルは戻りません）");

}  // namespace

std::vector<int> TForm1::SelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < Entries.Count(); ++i)
        if (ListBox1->Selected(i)) rows.push_back(i);
    return rows;
}

// Runs of neighbouring rows are selected at once: a list of thousands of
// rows is selected in a few ranges.
void TForm1::SelectRows(const std::vector<int>& rows) {
    QItemSelection selection;
    std::size_t i = 0;
    while (i < rows.size()) {
        std::size_t end = i + 1;
        while (end < rows.size() && rows[end] == rows[end - 1] + 1) ++end;
        selection.select(Entries.index(rows[i]), Entries.index(rows[end - 1]));
        i = end;
    }
    ListBox1->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.empty()) ListBox1->SetItemIndex(rows.front());
}

void TForm1::MoveRows(const TRowMove& move, const std::vector<int>& selected) {
    Entries.Reorder(move.First, move.Order, selected, move.SelectedAfter, kMoveText);
}

// Each selected row trades places with the one above and takes the
// selection with it, so a run of selected rows moves up as a block; the
// first row has nowhere to go.
void TForm1::N3Click() {
    const std::vector<int> selected = SelectedRows();
    MoveRows(MoveUp(Entries.Count(), selected), selected);
}

void TForm1::N4Click() {
    const std::vector<int> selected = SelectedRows();
    MoveRows(MoveDown(Entries.Count(), selected), selected);
}

void TForm1::RowsDragged(int before) {
    const std::vector<int> selected = SelectedRows();
    if (selected.empty()) return;
    MoveRows(MoveBefore(Entries.Count(), selected, before), selected);
}

bool TForm1::AskYes(const char* text) {
    return Ask(QMessageBox::Question, "確認", text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// The preview follows once the rows are gone: a missing file under the
// current row is then reported once, not once for every row removed.
void TForm1::RemoveSelectedRows(const QString& text) {
    const std::vector<int> selected = SelectedRows();
    if (selected.empty()) return;
    Entries.RemoveRows(selected, text);
    ListBox1Click();
}

void TForm1::Delete1Click() {
    if (!AskYes("選択したパスをリストから削除しますか？")) return;
    RemoveSelectedRows(kRemoveText);
}

// The row goes whether or not its file could be moved: the list only
// follows what the user asked for. While a group is made the row is the
// book's own path, so the book file goes, not its pages.
void TForm1::N5Click() {
    if (!AskYes("選択したファイルをゴミ箱へ送りますか？")) return;
    for (int row : SelectedRows()) SendToRecycleBin(Entries.RowPath(row));
    RemoveSelectedRows(kRecycleText);
}

}  // namespace zelkit
