#pragma once

// The list the maker builds: its rows in page order, what is being made,
// whether the rows changed since they were last saved or started, and the
// file they belong to. The main window owns one; its list box shows it, and
// every command, the drop intake and the file commands work on it.
//
// Rows are code page 932 bytes, exactly as they will be written: entry
// lines while a book is made, book paths while a group is made. The screen
// shows them converted, but no command ever works on the converted text,
// which could not give the bytes back.
//
// Every change the user makes to the rows (a drop, a move, a removal) is one
// step of its history, which can be undone and redone. The modified flag
// follows the history: it is set while a step that took in a file lies
// between the list as it was last saved (or started) and the list as it is,
// so undoing back to the saved list clears it. Moves and removals take in
// nothing: a list that was only reordered or pruned is not offered for
// saving.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractListModel>
#include <QUndoStack>

#include "core/book/FileKind.h"

namespace zelkit {

// The start menu's numbers for what is made, as the rules compare them:
// 0 nothing chosen yet, 1 a left-reading book, 2 a right-reading book, 3 a
// group. The one mapping between them and the file kinds.
inline constexpr int kNoBookKind = 0;
inline constexpr int kGroupBookKind = 3;
int BookKindNumber(folivo::TFileKind kind);

class TEntryList : public QAbstractListModel {
public:
    TEntryList();
    ~TEntryList() override;

    int Count() const { return static_cast<int>(FRows.size()); }
    const std::string& Row(int index) const { return FRows.at(static_cast<std::size_t>(index)); }
    const std::vector<std::string>& Rows() const { return FRows; }
    // Rows changed one by one. Inside a change (BeginChange) they become
    // part of it; outside one the history cannot tell them and is let go.
    void AddRow(std::string_view bytes);
    void SetRow(int index, std::string_view bytes);
    void DeleteRow(int index);
    // Trades the two rows' contents; each place keeps its own selection.
    void ExchangeRows(int a, int b);
    // Empties the list and its history: the list starts over.
    void Clear();

    // A change that adds rows after the last one and may edit or remove the
    // rows it added, and may set the modified flag and the file name: a
    // drop. EndChange makes it one step of the history (none when it
    // changed nothing); CancelChange puts the rows, the flag and the file
    // name back as they were at BeginChange.
    void BeginChange(const QString& text);
    void EndChange();
    void CancelChange();
    bool InChange() const { return FChange.Open; }

    // The rows of the stretch from first take the places that order gives
    // them (order[k] is the index of the row that comes to first + k), as
    // one step named text. The selection the step leaves, and the one its
    // undo brings back, go to OnSelect.
    void Reorder(int first, std::vector<int> order, std::vector<int> selectedBefore, std::vector<int> selectedAfter,
                 const QString& text);
    // Removes the rows (ascending) as one step named text.
    void RemoveRows(const std::vector<int>& rows, const QString& text);

    // The steps, for the menu's Undo and Redo.
    QUndoStack& History() { return FHistory; }
    // Selects the rows a step of the history leaves selected (ascending).
    std::function<void(const std::vector<int>& rows)> OnSelect;

    // The file a row names. A group row is a book's path itself, commas and
    // all; a book's row names the path after its fourth comma.
    std::string RowPath(int index) const;

    // fkOther until the start menu is answered, then fkBookLeft,
    // fkBookRight or fkGroup.
    folivo::TFileKind BookKind() const { return FBookKind; }
    void SetBookKind(folivo::TFileKind kind) { FBookKind = kind; }
    int BookKindNumber() const { return zelkit::BookKindNumber(FBookKind); }
    bool MakesGroup() const { return FBookKind == folivo::TFileKind::fkGroup; }

    // Set once a dropped file is taken in; cleared by New, Save and Save
    // As, which make the list as it is now the saved one. Moving, removing
    // and recycling rows leave it alone.
    bool Modified() const;
    void SetModified(bool modified);

    // The save dialog's file name, which records where the list belongs:
    // empty at start, "0" for a list that has no file yet, else the file the
    // list was read from or saved to (code page 932 bytes).
    const std::string& FileName() const { return FFileName; }
    void SetFileName(std::string name) { FFileName = std::move(name); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Rows can be dragged to another place in the list.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    friend class TListStep;
    // What the steps of the history do to the rows, unrecorded.
    void InsertRowsAt(int at, const std::vector<std::string>& rows);
    void TruncateRows(int count);
    void RemoveRowsAt(const std::vector<int>& rows);
    void PlaceRows(int first, const std::vector<int>& order);
    void Edited();

    std::vector<std::string> FRows;
    folivo::TFileKind FBookKind = folivo::TFileKind::fkOther;
    std::string FFileName;
    QUndoStack FHistory;
    // Set by SetModified(true) outside a change: a mark no step explains,
    // which only New, Save and Save As clear.
    bool FMarked = false;
    struct TOpenChange {
        bool Open = false;
        QString Text;
        int CountBefore = 0;
        bool TookIn = false;
        std::string FileNameBefore;
    } FChange;
};

}  // namespace zelkit
