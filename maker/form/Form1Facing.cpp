// The preview of a row's page as Folivo shows it: beside its facing page,
// in the book's reading direction, so a wrong pairing is seen before the
// book is saved.

#include <QPainter>

#include "core/image/PictureFile.h"
#include "core/locate/PathResolver.h"
#include "maker/form/Form1.h"
#include "maker/model/FacingPages.h"

namespace zelkit {

namespace {

// The part of its picture a slot shows; a null picture for an empty slot or
// a picture that cannot be read.
QImage PageOf(folivo::TPathResolver& resolver, folivo::TSusiePlugIn& plugIns, const TEntryList& entries,
              const TPageSlot& slot) {
    if (slot.Row < 0) return {};
    folivo::TBitmap decoded;
    const folivo::PictureLoad load = folivo::LoadPictureFile(resolver, entries.RowPath(slot.Row), plugIns, decoded);
    if (load.outcome != folivo::PictureLoad::Decoded) return {};
    const QImage whole(reinterpret_cast<const uchar*>(decoded.Data()), decoded.Width(), decoded.Height(),
                       decoded.Width() * 4, QImage::Format_RGB32);
    const QRect part =
        QRect(QPoint(slot.Rect.Left, slot.Rect.Top), QPoint(slot.Rect.Right - 1, slot.Rect.Bottom - 1)) & whole.rect();
    return whole.copy(part);
}

// The two pages at one height, the left one against the right; an empty
// side is left white, as wide as the other.
QImage SideBySide(const QImage& left, const QImage& right) {
    const int height = std::max(left.height(), right.height());
    const auto atHeight = [height](const QImage& page) {
        return page.isNull() || page.height() == height ? page : page.scaledToHeight(height, Qt::SmoothTransformation);
    };
    const QImage l = atHeight(left);
    const QImage r = atHeight(right);
    const int leftWidth = l.isNull() ? r.width() : l.width();
    const int rightWidth = r.isNull() ? l.width() : r.width();
    QImage both(leftWidth + rightWidth, height, QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    if (!l.isNull()) painter.drawImage(0, 0, l);
    if (!r.isNull()) painter.drawImage(leftWidth, 0, r);
    return both;
}

}  // namespace

// A row that shows on no page (its picture missing) is shown as it is, so
// the missing file is reported as for any row.
void TForm1::ShowFacingPagesOf(int row) {
    folivo::TPathResolver resolver;
    const std::vector<TPageSlot> pageSlots =
        PageSlots(Entries.Rows(), Entries.BookKind(),
                  [&resolver](const folivo::TPageEntry& entry) { return resolver.FileExists(entry.Path); });
    const std::optional<TFacingPair> pair = FacingPairOf(pageSlots, row);
    if (!pair) {
        ShowPreviewOf(Entries.RowPath(row));
        return;
    }
    const QImage left = PageOf(resolver, SusiePlugIn1, Entries, pair->Left);
    const QImage right = PageOf(resolver, SusiePlugIn1, Entries, pair->Right);
    if (left.isNull() && right.isNull()) {
        ShowPreviewOf(Entries.RowPath(row));
        return;
    }
    Image1->SetPicture(SideBySide(left, right));
}

}  // namespace zelkit
