#pragma once

// The entry list. Its rows are code page 932 bytes (paths from Windows
// books); the screen shows them converted, but every command works on the
// bytes, which a round trip through the display text could not give back.
// Like the Windows list box it has fixed-height rows, a horizontal extent
// set from outside, and one click event for a click or a key that moves
// the current row.

#include <functional>
#include <string>
#include <string_view>

#include <QListWidget>

namespace zelkit {

class TEntryListBox : public QListWidget {
public:
    explicit TEntryListBox(QWidget* parent = nullptr);

    int Count() const { return count(); }
    std::string Row(int index) const;
    void AddRow(std::string_view bytes);
    void DeleteRow(int index);
    void Clear() { clear(); }
    // Trades the two rows' contents; each place keeps its own selection.
    void ExchangeRows(int a, int b);

    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    // The current row, or -1 when there is none.
    int ItemIndex() const { return currentRow(); }

    // The width in pixels the list scrolls across; 0 gives no horizontal
    // scrolling.
    int HorizontalExtent() const { return FExtent; }
    void SetHorizontalExtent(int pixels);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int pixels);

    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetRowItem(QListWidgetItem* item, std::string_view bytes);

    int FExtent = 0;
    int FItemHeight = 12;
};

}  // namespace zelkit
