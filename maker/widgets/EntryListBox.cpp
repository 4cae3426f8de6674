#include "maker/widgets/EntryListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace zelkit {

namespace {

// Every row as wide as the extent and as high as the item height, so the
// view's scroll range is the extent, not the widest text.
class FixedRowDelegate : public QStyledItemDelegate {
public:
    FixedRowDelegate(const TEntryListBox& list) : QStyledItemDelegate(const_cast<TEntryListBox*>(&list)), list_(list) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(list_.HorizontalExtent(), list_.ItemHeight());
    }

private:
    const TEntryListBox& list_;
};

}  // namespace

TEntryListBox::TEntryListBox(TEntryList& entries, QWidget* parent) : QListView(parent), FEntries(entries) {
    setModel(&FEntries);
    setItemDelegate(new FixedRowDelegate(*this));
    setTextElideMode(Qt::ElideNone);
    setUniformItemSizes(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

bool TEntryListBox::Selected(int index) const { return selectionModel()->isSelected(FEntries.index(index)); }

void TEntryListBox::SetSelected(int index, bool selected) {
    selectionModel()->select(FEntries.index(index),
                             selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

int TEntryListBox::ItemIndex() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TEntryListBox::SetItemIndex(int index) { setCurrentIndex(FEntries.index(index)); }

void TEntryListBox::SetHorizontalExtent(int pixels) {
    FExtent = pixels;
    doItemsLayout();
}

void TEntryListBox::SetItemHeight(int pixels) {
    FItemHeight = pixels;
    doItemsLayout();
}

void TEntryListBox::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && OnClick) OnClick();
}

void TEntryListBox::keyPressEvent(QKeyEvent* event) {
    const int before = ItemIndex();
    QListView::keyPressEvent(event);
    if (ItemIndex() != before && OnClick) OnClick();
}

}  // namespace zelkit
