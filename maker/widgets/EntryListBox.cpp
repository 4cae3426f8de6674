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

// As the list box's caret: the selection stays as it is.
void TEntryListBox::SetItemIndex(int index) {
    selectionModel()->setCurrentIndex(FEntries.index(index), QItemSelectionModel::NoUpdate);
}

void TEntryListBox::SetHorizontalExtent(int pixels) {
    FExtent = pixels;
    doItemsLayout();
}

void TEntryListBox::SetItemHeight(int pixels) {
    FItemHeight = pixels;
    doItemsLayout();
}

// A Windows list box leaves its selection to the left button: the right
// one only asks for the context menu, which then acts on the rows the user
// had selected.
void TEntryListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void TEntryListBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && OnClick) OnClick();
}

void TEntryListBox::keyPressEvent(QKeyEvent* event) {
    const int before = ItemIndex();
    QListView::keyPressEvent(event);
    if (ItemIndex() != before && OnClick) OnClick();
}

}  // namespace zelkit
