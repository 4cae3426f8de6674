#pragma once

// The list box that shows the entry list (TEntryList). Like the Windows
// list box it has fixed-height rows, a horizontal extent set from outside,
// several rows selected at once, a current row, and one click event for a
// click or a key that moves the current row. A right click opens the
// context menu and leaves the selection and the current row alone.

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

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TEntryList& FEntries;
    int FExtent = 0;
    int FItemHeight = 12;
};

}  // namespace zelkit
