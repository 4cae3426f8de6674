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

#include <string>
#include <string_view>
#include <vector>

#include <QAbstractListModel>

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
    int Count() const { return static_cast<int>(FRows.size()); }
    const std::string& Row(int index) const { return FRows.at(static_cast<std::size_t>(index)); }
    const std::vector<std::string>& Rows() const { return FRows; }
    void AddRow(std::string_view bytes);
    void SetRow(int index, std::string_view bytes);
    void DeleteRow(int index);
    // Trades the two rows' contents; each place keeps its own selection.
    void ExchangeRows(int a, int b);
    void Clear();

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
    // As. Moving, removing and recycling rows leave it alone.
    bool Modified() const { return FModified; }
    void SetModified(bool modified) { FModified = modified; }

    // The save dialog's file name, which records where the list belongs:
    // empty at start, "0" for a list that has no file yet, else the file the
    // list was read from or saved to (code page 932 bytes).
    const std::string& FileName() const { return FFileName; }
    void SetFileName(std::string name) { FFileName = std::move(name); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<std::string> FRows;
    folivo::TFileKind FBookKind = folivo::TFileKind::fkOther;
    bool FModified = false;
    std::string FFileName;
};

}  // namespace zelkit
