#pragma once

// The group registration dialog: after a new book is saved, the group
// files found on drive D and below the program folder are listed, the
// chosen group's lines are shown, and the button appends the book's path
// to it as its last line.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/search/GroupSearch.h"
#include "maker/widgets/SimpleStatusBar.h"

namespace zelkit {

class TForm1;

class TForm4 : public QDialog {
public:
    explicit TForm4(TForm1& form1);

    // 1 when the last search found a group, -1 when it found none.
    int GroupSearchResult = 0;

    // Fills the group list; reports when there is nothing to list.
    void SearchGroups();
    void FormShow();
    void ListBox1Click();
    void Button1Click();

    QLabel* Label1;
    QListWidget* ListBox1;  // the groups found
    QLabel* Label2;
    QListWidget* ListBox2;  // the chosen group's lines
    QPushButton* Button1;
    QListWidget* ListBox3;  // the group's lines while it is rewritten; never shown
    TStatusBar* StatusBar1;

    // The groups a book can be added to, as Windows paths (code page 932):
    // the first rows of the group list, which shows them converted.
    std::vector<std::string> GroupPaths;
    // Groups found but marked read-only: listed after them, greyed, and
    // never chosen.
    std::vector<std::string> ReadOnlyGroupPaths;
    // The search; tests give it a program folder of their own.
    std::function<folivo::TGroupSearch()> FindGroups = [] { return folivo::SearchGroupFiles(); };

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The lines of a group file, a line ending at CR, LF or CR LF; an error
    // has been shown when there are none to give.
    std::optional<std::vector<std::string>> ReadGroup(const std::string& path);
    void ShowLines(QListWidget* list, const std::vector<std::string>& lines);

    TForm1& F;
};

}  // namespace zelkit
