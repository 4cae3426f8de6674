// Archives dropped while a group is made: a whole library in one drop. Each
// archive becomes a book beside it (same folder, same name, the extension
// of the reading direction the user chose; the archive's own extension kept
// before it where two archives share a name), its rows naming the pictures
// inside it in natural order as a drop of the archive on a book would, and
// the group lists the books. A book already beside an archive may be one
// the user made or edited by hand: it is listed as it is, never replaced.

#include <algorithm>

#include "core/archive/ArchiveNames.h"
#include "core/text/Cp932.h"
#include "maker/form/DropIntake.h"
#include "maker/form/Form1.h"
#include "maker/model/ListFile.h"
#include "maker/model/PageMode.h"

namespace zelkit {

using folivo::TFileKind;

namespace {

std::string Shown(const std::string& windowsName) { return folivo::cp932::ToUtf8ForDisplay(windowsName); }

std::string StemOf(const std::string& name) { return name.substr(0, name.size() - folivo::FileExtOf(name).size()); }

// "e:\comics\vol1.cbz" beside which "e:\comics\vol1.folvL" is made. Where
// another archive of the same name lies beside it ("vol1.7z"), each keeps
// its own book by keeping its extension: "vol1.cbz.folvL", "vol1.7z.folvL".
template <typename Exists>
std::string BookNameBeside(const std::string& archiveName, TFileKind kind, Exists exists) {
    const std::string stem = StemOf(archiveName);
    const char* bookExtension = kind == TFileKind::fkBookLeft ? ".folvL" : ".folvR";
    for (std::string_view extension : folivo::kArchiveExtensions) {
        const std::string twin = stem + std::string(extension);
        if (!folivo::cp932::EqualsIgnoreAsciiCase(twin, archiveName) && exists(twin)) return archiveName + bookExtension;
    }
    return stem + bookExtension;
}

bool IsDroppedArchive(const std::string& name) {
    return folivo::FileKindOf(name) == TFileKind::fkOther && folivo::IsArchiveName(name);
}

}  // namespace

// One question for the whole drop. A group has no direction of its own, so
// the question offers the one of the books it lists last, which is what a
// shelf of one series keeps.
void TDropIntake::AskAboutArchiveBooks() {
    FArchives = static_cast<int>(std::count_if(FNames.begin(), FNames.end(), IsDroppedArchive));
    if (FArchives == 0) return;
    QMessageBox::StandardButton usual = QMessageBox::Yes;
    for (int row = F.Entries.Count() - 1; row >= 0; --row) {
        const TFileKind kind = folivo::FileKindOf(F.Entries.Row(row));
        if (kind != TFileKind::fkBookLeft && kind != TFileKind::fkBookRight) continue;
        usual = kind == TFileKind::fkBookLeft ? QMessageBox::Yes : QMessageBox::No;
        break;
    }
    TMessageRequest question;
    question.icon = QMessageBox::Question;
    question.title = QStringLiteral("確認");
    question.text = QStringLiteral(
                        "書庫が %1 個あります。書庫ごとに本を作ってグル－プに登録しますか？\n"
                        "本は書庫と同じフォルダに、書庫と同じ名前で保存します。")
                        .arg(FArchives);
    question.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    question.buttonTexts = {{QMessageBox::Yes, QStringLiteral("左読み(*.folvL)(&L)")},
                            {QMessageBox::No, QStringLiteral("右読み(*.folvR)(&R)")}};
    question.defaultButton = usual;
    const QMessageBox::StandardButton answer = F.MessageBox(&F, question);
    if (answer == QMessageBox::Yes) FArchiveBooks = TFileKind::fkBookLeft;
    if (answer == QMessageBox::No) FArchiveBooks = TFileKind::fkBookRight;
}

std::optional<std::string> TDropIntake::BookOfArchive(const std::string& archiveName, bool& kept) {
    ShowBookProgress();
    if (FCancelled) return std::nullopt;
    const std::string book =
        BookNameBeside(archiveName, FArchiveBooks, [this](const std::string& name) { return FResolver.FileExists(name); });
    // The group's line is the book's path: one it could not read back whole
    // is refused before anything is written.
    if (!FitsLine(archiveName, book, kLongestMakerGroupLine)) return std::nullopt;
    // Names differing only in case are one file to the Windows that reads
    // the library too.
    kept = FResolver.FileExists(book);
    if (kept) return book;
    folivo::Result<folivo::TResolvedLocation> archive = FResolver.Resolve(archiveName);
    if (!archive) {
        Refuse(archiveName, archive.error().message);
        return std::nullopt;
    }
    const std::optional<std::vector<std::string>> pictures = ArchivePictures(archive->Host(), archiveName);
    if (!pictures) return std::nullopt;
    std::vector<std::string> rows;
    for (const std::string& picture : *pictures) {
        folivo::TBitmap decoded;
        if (std::optional<std::string> row = PictureRow(picture, kPageModeOnePage, decoded))
            rows.push_back(std::move(*row));
    }
    if (rows.empty()) {
        Refuse(archiveName, "書庫の中に画像として読めるものがありません");
        return std::nullopt;
    }
    if (folivo::Status written = WriteListFile(book, rows); !written) {
        Refuse(archiveName, "本を保存できません: " + written.error().message);
        return std::nullopt;
    }
    return book;
}

// Drawn at once: the intake holds the event loop until it is done.
void TDropIntake::ShowBookProgress() {
    ++FArchivesDone;
    Advance(FArchivesDone, FArchives);
    F.StatusBar1->SetSimpleText(QStringLiteral("書庫から本を作っています... %1 / %2").arg(FArchivesDone).arg(FArchives));
    F.StatusBar1->repaint();
}

void TDropIntake::ReportBooksKept() {
    if (FBooksKept.empty()) return;
    std::string text = "次の書庫には同じ名前の本がすでにあったので、上書きせずにその本を登録しました。\n";
    for (std::size_t i = 0; i < FBooksKept.size() && i < kProblemsShown; ++i) text += "\n" + Shown(FBooksKept[i]);
    if (FBooksKept.size() > kProblemsShown)
        text += "\n\nほか " + std::to_string(FBooksKept.size() - kProblemsShown) + " 件";
    F.Ask(QMessageBox::Information, "確認", text.c_str(), QMessageBox::Ok);
}

}  // namespace zelkit
