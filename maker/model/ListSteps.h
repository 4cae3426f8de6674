#pragma once

// The steps of the entry list's history: rows added by a drop, rows put in
// another order, rows removed. Each undoes and redoes itself on the list;
// only the list makes them.

#include <string>
#include <vector>

#include <QUndoCommand>

namespace zelkit {

class TEntryList;

class TListStep : public QUndoCommand {
public:
    TListStep(TEntryList& list, const QString& text) : QUndoCommand(text), FList(list) {}
    // True when the step took in a file, which makes the list differ from
    // the one saved.
    virtual bool TookIn() const { return false; }

protected:
    // The list's own edits, which these steps alone may make unrecorded.
    void InsertRowsAt(int at, const std::vector<std::string>& rows);
    void TruncateRows(int count);
    void RemoveRowsAt(const std::vector<int>& rows);
    void PlaceRows(int first, const std::vector<int>& order);
    void SetFileName(const std::string& name);
    void Select(const std::vector<int>& rows);
    int Count() const;
    const std::string& Row(int index) const;

private:
    TEntryList& FList;
};

// Rows a drop added after the last one, already there when the step is
// made; with the file name the drop gave the list.
class TRowsAddedStep : public TListStep {
public:
    TRowsAddedStep(TEntryList& list, const QString& text, int first, std::vector<std::string> rows, bool tookIn,
                   std::string fileNameBefore, std::string fileNameAfter);
    void undo() override;
    void redo() override;
    bool TookIn() const override { return FTookIn; }

private:
    int FFirst;
    std::vector<std::string> FRows;
    bool FTookIn;
    std::string FFileNameBefore;
    std::string FFileNameAfter;
    bool FDone = true;
};

class TRowsReorderedStep : public TListStep {
public:
    TRowsReorderedStep(TEntryList& list, const QString& text, int first, std::vector<int> order,
                       std::vector<int> selectedBefore, std::vector<int> selectedAfter);
    void undo() override;
    void redo() override;

private:
    int FFirst;
    std::vector<int> FOrder;
    std::vector<int> FSelectedBefore;
    std::vector<int> FSelectedAfter;
};

class TRowsRemovedStep : public TListStep {
public:
    // rows ascending.
    TRowsRemovedStep(TEntryList& list, const QString& text, std::vector<int> rows);
    void undo() override;
    void redo() override;

private:
    std::vector<int> FIndexes;
    std::vector<std::string> FRows;
};

}  // namespace zelkit
