// The preview of the current row and the zoom menu.

#include <fstream>

#include "core/book/LineText.h"
#include "core/book/PageEntry.h"
#include "core/fs/WinFiles.h"
#include "core/image/PictureFile.h"
#include "maker/form/Form1.h"

namespace zelkit {

namespace {

// A group row names a book; its first line names the book's first page.
// A book that cannot be read gives an empty line, which names no file.
std::string FirstLineOfBook(const std::string& bookPath) {
    folivo::Result<std::ifstream> book = folivo::OpenWinFile(bookPath);
    if (!book) return {};
    const std::optional<std::string> piece =
        folivo::ReadLinePiece(book.value(), folivo::kBookLineCapacity, folivo::LineEnds::Text);
    return piece ? std::string(folivo::TrimLine(*piece)) : std::string();
}

}  // namespace

void TForm1::ListBox1Click() {
    const int current = ListBox1->ItemIndex();
    if (current < 0) return;
    Image1->SetAutoSize(true);
    const bool book = BookKind() == 1 || BookKind() == 2;
    if (book && Spread1->isChecked()) {
        ShowFacingPagesOf(current);
    } else {
        std::string path = Entries.RowPath(current);
        if (BookKind() == kGroupBookKind) path = folivo::EntryPath(FirstLineOfBook(path));
        ShowPreviewOf(path);
    }
    // Of all zoom items only half size is applied again to a new picture.
    if (N121->isChecked()) {
        Image1->SetAutoSize(false);
        Image1->SetWidth(Image1->width() / 2);
        Image1->SetHeight(Image1->height() / 2);
    }
}

void TForm1::ShowPreviewOf(const std::string& path) {
    if (!folivo::WinFileExists(path)) {
        Ask(QMessageBox::Critical, "エラ－", "リンク先にファイルがありません！", QMessageBox::Ok);
        return;
    }
    if (folivo::PictureDecoderFor(path) != folivo::PictureDecoder::PlugIn) {
        // A JPEG or bitmap that cannot be read is an error the user is told
        // of, as the picture loader's exception would be; the preview keeps
        // its picture.
        folivo::TBitmap decoded;
        const folivo::PictureLoad load = folivo::LoadPictureFile(path, SusiePlugIn1, decoded);
        if (load.outcome != folivo::PictureLoad::Decoded) {
            Ask(QMessageBox::Critical, "Zelkit", load.reason.c_str(), QMessageBox::Ok);
            return;
        }
        Image1->Bitmap() = std::move(decoded);
    } else {
        // What no plug-in can read is not reported: the host leaves the
        // picture as it was.
        try {
            SusiePlugIn1.DecodeFile(path, &Image1->Bitmap());
        } catch (const folivo::TFileError& error) {
            Ask(QMessageBox::Critical, "Zelkit", error.what(), QMessageBox::Ok);
            return;
        }
    }
    Image1->PictureChanged();
}

void TForm1::CheckZoomItem(QAction* item) {
    for (QAction* other : FZoomItems) other->setChecked(other == item);
}

// Snapping back to the natural size first means a factor never multiplies
// an earlier one.
void TForm1::ZoomBy(QAction* item, int multiplier, int divisor) {
    Image1->SetAlign(TImage::TAlign::alNone);
    Image1->SetAutoSize(true);
    Image1->SetStretch(true);
    Image1->SetAutoSize(false);
    Image1->SetWidth(Image1->width() * multiplier / divisor);
    Image1->SetHeight(Image1->height() * multiplier / divisor);
    CheckZoomItem(item);
}

void TForm1::nomal1Click() {
    Image1->SetAlign(TImage::TAlign::alClient);
    Image1->SetStretch(true);
    Image1->SetAutoSize(true);
    CheckZoomItem(nomal1);
}

void TForm1::N11Click() {
    Image1->SetAlign(TImage::TAlign::alNone);
    Image1->SetStretch(false);
    Image1->SetAutoSize(true);
    CheckZoomItem(N11);
}

// The check mark stays apart from the zoom items': the pair is zoomed as
// a single picture would be.
void TForm1::Spread1Click() { ListBox1Click(); }

void TForm1::N21Click() { ZoomBy(N21, 2, 1); }
void TForm1::N41Click() { ZoomBy(N41, 4, 1); }
void TForm1::N61Click() { ZoomBy(N61, 6, 1); }
void TForm1::N121Click() { ZoomBy(N121, 1, 2); }
void TForm1::N141Click() { ZoomBy(N141, 1, 4); }
void TForm1::N161Click() { ZoomBy(N161, 1, 6); }

QMessageBox::StandardButton TForm1::Ask(QMessageBox::Icon icon, const char* title, const char* text,
                                        QMessageBox::StandardButtons buttons) {
    return MessageBox(this, {icon, QString::fromUtf8(title), QString::fromUtf8(text), buttons});
}

}  // namespace zelkit
