#include "maker/model/EntryList.h"

#include <QString>

#include "core/book/PageEntry.h"
#include "core/text/Cp932.h"

namespace zelkit {

int BookKindNumber(folivo::TFileKind kind) {
    switch (kind) {
        case folivo::TFileKind::fkBookLeft:
            return 1;
        case folivo::TFileKind::fkBookRight:
            return 2;
        case folivo::TFileKind::fkGroup:
            return kGroupBookKind;
        case folivo::TFileKind::fkOther:
        case folivo::TFileKind::fkBook:
            break;
    }
    // A generic ".folv" book is never made; it only arrives from elsewhere.
    return kNoBookKind;
}

void TEntryList::AddRow(std::string_view bytes) {
    const int at = Count();
    beginInsertRows(QModelIndex(), at, at);
    FRows.emplace_back(bytes);
    endInsertRows();
}

void TEntryList::SetRow(int index, std::string_view bytes) {
    FRows.at(static_cast<std::size_t>(index)) = bytes;
    emit dataChanged(this->index(index), this->index(index));
}

void TEntryList::DeleteRow(int index) {
    beginRemoveRows(QModelIndex(), index, index);
    FRows.erase(FRows.begin() + index);
    endRemoveRows();
}

void TEntryList::ExchangeRows(int a, int b) {
    std::swap(FRows.at(static_cast<std::size_t>(a)), FRows.at(static_cast<std::size_t>(b)));
    emit dataChanged(index(a), index(a));
    emit dataChanged(index(b), index(b));
}

void TEntryList::Clear() {
    beginResetModel();
    FRows.clear();
    endResetModel();
}

std::string TEntryList::RowPath(int index) const { return MakesGroup() ? Row(index) : folivo::EntryPath(Row(index)); }

int TEntryList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

QVariant TEntryList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count()) return {};
    if (role != Qt::DisplayRole) return {};
    return QString::fromStdString(folivo::cp932::ToUtf8ForDisplay(Row(index.row())));
}

}  // namespace zelkit
