// Moving, removing and recycling the selected rows. None of these marks
// the list as modified: a list that was only reordered or pruned is not
// offered for saving.

#include "maker/form/Form1.h"
#include "maker/form/RecycleBin.h"

namespace zelkit {

// Each selected row trades places with the one above and takes the
// selection with it, so a run of selected rows moves up as a block; the
// first row has nowhere to go.
void TForm1::N3Click() {
    for (int i = 1; i < Entries.Count(); ++i) {
        if (!ListBox1->Selected(i)) continue;
        Entries.ExchangeRows(i, i - 1);
        ListBox1->SetSelected(i - 1, true);
        ListBox1->SetSelected(i, false);
    }
}

void TForm1::N4Click() {
    for (int i = Entries.Count() - 2; i >= 0; --i) {
        if (!ListBox1->Selected(i)) continue;
        Entries.ExchangeRows(i, i + 1);
        ListBox1->SetSelected(i + 1, true);
        ListBox1->SetSelected(i, false);
    }
}

bool TForm1::AskYes(const char* text) {
    return Ask(QMessageBox::Question, "確認", text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// After a deletion the same index holds the next row, so the walk only
// moves on past rows it keeps. The preview follows once the walk is done: a
// missing file under the current row is then reported once, not once for
// every row removed.
template <typename Step>
void TForm1::WalkSelectedRows(Step step) {
    bool removed = false;
    int i = 0;
    while (i < Entries.Count()) {
        if (!ListBox1->Selected(i)) {
            ++i;
            continue;
        }
        step(i);
        Entries.DeleteRow(i);
        removed = true;
    }
    if (removed) ListBox1Click();
}

void TForm1::Delete1Click() {
    if (!AskYes("選択したパスをリストから削除しますか？")) return;
    WalkSelectedRows([](int) {});
}

// The row goes whether or not its file could be moved: the list only
// follows what the user asked for. While a group is made the row is the
// book's own path, so the book file goes, not its pages.
void TForm1::N5Click() {
    if (!AskYes("選択したファイルをゴミ箱へ送りますか？")) return;
    WalkSelectedRows([this](int i) { SendToRecycleBin(Entries.RowPath(i)); });
}

}  // namespace zelkit
