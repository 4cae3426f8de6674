#pragma once

// The list box that shows the entry list (TEntryList). Like the Windows
// list box it has fixed-height rows, a horizontal extent set from outside,
// several rows selected at once, a current row, and one click event for a
// click or a key that moves the current row. A right click opens the
// context menu and leaves the selection and the current row alone.
// Selected rows can be dragged to another place in the list (OnRowsDragged
// decides what happens); files dragged in from elsewhere go on to
// OnFilesDropped.

#include <functional>

#include <QListView>

#include "maker/model/EntryList.h"

namespace zelkit {

class TEntryListBox : public QListView {
public:
    TEntryListBox(TEntryList& entries, QWidget* parent = nullptr);

    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    // The current row, or -1 when there is none. Setting it leaves the
    // selection as it is.
    int ItemIndex() const;
    void SetItemIndex(int index);

    // The width in pixels the list scrolls across; 0 gives no horizontal
    // scrolling.
    int HorizontalExtent() const { return FExtent; }
    void SetHorizontalExtent(int pixels);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int pixels);

    std::function<void()> OnClick;
    // The selected rows were dropped before the row at index before (the
    // row count: after the last row).
    std::function<void(int before)> OnRowsDragged;
    std::function<void(const QMimeData& data)> OnFilesDropped;

    // Where rows dropped at a point of the viewport go: before the row
    // under it when the point lies in that row's upper half, else after it.
    int DropPlace(QPoint viewportPoint) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool IsOwnDrag(const QDropEvent& event) const;
    void ShowDropPlace(int place);

    TEntryList& FEntries;
    int FExtent = 0;
    int FItemHeight = 12;
    // Where a drag of rows would put them now; -1 while none is over the
    // list.
    int FDropPlace = -1;
};

}  // namespace zelkit
