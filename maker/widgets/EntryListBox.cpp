#include "maker/widgets/EntryListBox.h"

#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace zelkit {

namespace {

// What a drag of the list's own rows carries: the rows are the selected
// ones, so only the mark is needed.
const QString kOwnRowsFormat = QStringLiteral("application/x-zelkit-rows");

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
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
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

namespace zelkit {

int TEntryListBox::DropPlace(QPoint viewportPoint) const {
    const QModelIndex under = indexAt(viewportPoint);
    if (!under.isValid()) return FEntries.Count();
    return viewportPoint.y() < visualRect(under).center().y() ? under.row() : under.row() + 1;
}

bool TEntryListBox::IsOwnDrag(const QDropEvent& event) const {
    return event.source() == this && event.mimeData()->hasFormat(kOwnRowsFormat);
}

// Qt's own drag would ask the model to remove the rows it moved; this one
// only carries the mark, and the drop decides.
void TEntryListBox::startDrag(Qt::DropActions) {
    if (selectionModel()->selectedRows().isEmpty()) return;
    auto* data = new QMimeData;
    data->setData(kOwnRowsFormat, QByteArray());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
    ShowDropPlace(-1);
}

void TEntryListBox::dragEnterEvent(QDragEnterEvent* event) {
    if (IsOwnDrag(*event)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TEntryListBox::dragMoveEvent(QDragMoveEvent* event) {
    if (!IsOwnDrag(*event)) {
        if (event->mimeData()->hasUrls()) event->acceptProposedAction();
        return;
    }
    // Qt's own handling scrolls the list near its edges.
    QListView::dragMoveEvent(event);
    ShowDropPlace(DropPlace(event->position().toPoint()));
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TEntryListBox::dragLeaveEvent(QDragLeaveEvent* event) {
    QListView::dragLeaveEvent(event);
    ShowDropPlace(-1);
}

void TEntryListBox::dropEvent(QDropEvent* event) {
    ShowDropPlace(-1);
    if (!IsOwnDrag(*event)) {
        event->acceptProposedAction();
        if (OnFilesDropped) OnFilesDropped(*event->mimeData());
        return;
    }
    const int place = DropPlace(event->position().toPoint());
    event->setDropAction(Qt::MoveAction);
    event->accept();
    if (OnRowsDragged) OnRowsDragged(place);
}

void TEntryListBox::ShowDropPlace(int place) {
    if (place == FDropPlace) return;
    FDropPlace = place;
    viewport()->update();
}

// A line between the rows where the dragged ones would go.
void TEntryListBox::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    if (FDropPlace < 0 || FEntries.Count() == 0) return;
    const int y = FDropPlace < FEntries.Count() ? visualRect(FEntries.index(FDropPlace)).top()
                                                : visualRect(FEntries.index(FEntries.Count() - 1)).bottom() + 1;
    QPainter painter(viewport());
    painter.fillRect(QRect(0, y - 1, viewport()->width(), 2), palette().color(QPalette::Highlight));
}

}  // namespace zelkit
