#include "maker/widgets/EntryListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "core/text/Cp932.h"

namespace zelkit {

namespace {

constexpr int kBytesRole = Qt::UserRole;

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

TEntryListBox::TEntryListBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new FixedRowDelegate(*this));
    setTextElideMode(Qt::ElideNone);
    setUniformItemSizes(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

std::string TEntryListBox::Row(int index) const {
    const QByteArray bytes = item(index)->data(kBytesRole).toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void TEntryListBox::SetRowItem(QListWidgetItem* rowItem, std::string_view bytes) {
    rowItem->setData(kBytesRole, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    rowItem->setText(QString::fromStdString(folivo::cp932::ToUtf8ForDisplay(bytes)));
}

void TEntryListBox::AddRow(std::string_view bytes) {
    auto* rowItem = new QListWidgetItem;
    SetRowItem(rowItem, bytes);
    addItem(rowItem);
}

void TEntryListBox::DeleteRow(int index) { delete takeItem(index); }

void TEntryListBox::ExchangeRows(int a, int b) {
    const std::string first = Row(a);
    SetRowItem(item(a), Row(b));
    SetRowItem(item(b), first);
}

bool TEntryListBox::Selected(int index) const { return item(index)->isSelected(); }

void TEntryListBox::SetSelected(int index, bool selected) { item(index)->setSelected(selected); }

void TEntryListBox::SetHorizontalExtent(int pixels) {
    FExtent = pixels;
    doItemsLayout();
}

void TEntryListBox::SetItemHeight(int pixels) {
    FItemHeight = pixels;
    doItemsLayout();
}

void TEntryListBox::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && OnClick) OnClick();
}

void TEntryListBox::keyPressEvent(QKeyEvent* event) {
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before && OnClick) OnClick();
}

}  // namespace zelkit
