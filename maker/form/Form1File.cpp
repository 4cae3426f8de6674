// The file commands: New, Save, Save As, Exit and closing the window. Each
// command that would lose a modified list first asks whether to save it.
// A list is only ever taken as saved once its file is wholly on disk: a
// failed write is reported, the list and its modified flag stay, and the
// program does not end.

#include <QCloseEvent>

#include "core/archive/ArchiveNames.h"
#include "core/book/FileKind.h"
#include "core/book/PageEntry.h"
#include "core/fs/WinFiles.h"
#include "core/text/Cp932.h"
#include "maker/form/Form1.h"
#include "maker/form/Form2.h"
#include "maker/form/Form4.h"
#include "maker/model/ListFile.h"

namespace zelkit {

namespace {

// The folder part of a path, without a trailing "\" unless it is a drive
// root (e:\scan\vol1\p001.jpg gives e:\scan\vol1, e:\p.jpg gives e:\).
std::string FolderOf(const std::string& path) {
    const std::size_t separator = folivo::cp932::LastDelimiter(path, "\\:");
    if (separator == std::string::npos) return {};
    std::string folder = path.substr(0, separator + 1);
    const bool root = folder.size() == 3 && folder[1] == ':';
    if (!root && folder.back() == '\\') folder.pop_back();
    return folder;
}

// The name Save As proposes for a list whose first row names path: its
// folder's, beside the folder. A book of an archive's pictures is named
// after the archive, beside it (e:\comics\vol1.cbz\scans\p001.jpg gives
// e:\comics\vol1), as the books made of a drop of archives are.
std::string ProposedName(const std::string& path) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); i += folivo::cp932::CharLength(path, i)) {
        if (path[i] != '\\') continue;
        const std::string component = path.substr(start, i - start);
        start = i + 1;
        if (!folivo::IsArchiveName(component)) continue;
        const folivo::Result<std::filesystem::path> host = folivo::WinToHost(path.substr(0, i));
        std::error_code error;
        if (host && std::filesystem::is_regular_file(*host, error))
            return path.substr(0, i - folivo::FileExtOf(component).size());
    }
    return FolderOf(path);
}

}  // namespace

// True when writing the list to name would replace a file other than the
// one the list belongs to (ownFile, "0" when it has none). A folder of
// that name is never replaced: the write itself refuses it and says so.
bool TForm1::ReplacesAnotherFile(const std::string& name, const std::string& ownFile) {
    const folivo::Result<std::filesystem::path> target = folivo::WinToHost(name);
    std::error_code error;
    if (!target) return false;
    const std::filesystem::file_status status = std::filesystem::symlink_status(*target, error);
    if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) return false;
    const folivo::Result<std::filesystem::path> own = folivo::WinToHost(ownFile);
    return !own || !std::filesystem::equivalent(*target, *own, error);
}

// The dialog's name, completed with the book kind's extension. The dialog
// cannot ask about the completed name itself, so the question comes here:
// a file other than the list's own is replaced only on Yes, and No brings
// the dialog back.
TForm1::TSaveChoice TForm1::ChooseSaveName(const std::string& ownFile) {
    const std::string& proposal = Entries.FileName();
    std::filesystem::path proposed;
    if (folivo::Result<std::filesystem::path> host = folivo::WinToHost(proposal))
        proposed = *host;
    else
        proposed = folivo::cp932::ToUtf8ForDisplay(proposal);  // "0": a bare name
    for (;;) {
        const std::optional<std::filesystem::path> confirmed =
            SaveDialog1.Run(this, TSaveDialog::Filter(BookKind()), proposed);
        if (!confirmed) return {TSaveChoice::Cancelled, {}};
        folivo::Result<std::string> chosen = folivo::HostToWin(*confirmed);
        if (!chosen) {
            Ask(QMessageBox::Critical, "エラ－", ("この名前では保存できません。\n" + chosen.error().message).c_str(),
                QMessageBox::Ok);
            return {TSaveChoice::Refused, {}};
        }
        std::string name = CompletedSaveName(*chosen, BookKind());
        if (!ReplacesAnotherFile(name, ownFile)) return {TSaveChoice::Confirmed, std::move(name)};
        const std::string question =
            "'" + folivo::cp932::ToUtf8ForDisplay(name) + "' はすでにあります。\n上書きしますか？";
        if (Ask(QMessageBox::Warning, "確認", question.c_str(), QMessageBox::Yes | QMessageBox::No) ==
            QMessageBox::Yes)
            return {TSaveChoice::Confirmed, std::move(name)};
        proposed = *folivo::WinToHost(name);
    }
}

bool TForm1::WriteList(const std::string& name) {
    const folivo::Status written = WriteListFile(name, Entries.Rows());
    if (!written) {
        Ask(QMessageBox::Critical, "エラ－", ("保存に失敗しました\n" + written.error().message).c_str(),
            QMessageBox::Ok);
        return false;
    }
    return true;
}

// The save dialog of the questions in New, Exit and Close. False when the
// list was not written (the dialog cancelled, or the name refused, or the
// write failed): the command stops and the list stays, since a reader who
// asked to save and then backed out of the dialog has not agreed to lose it.
bool TForm1::SaveBeforeLeaving() {
    const TSaveChoice choice = ChooseSaveName(Entries.FileName());
    if (choice.Outcome != TSaveChoice::Confirmed) return false;
    if (!WriteList(choice.Name)) return false;
    Entries.SetFileName(choice.Name);
    return true;
}

void TForm1::StartOver() {
    Entries.Clear();
    UpdateHorizontalExtent();
    Image1->hide();
    if (Form2) ShowModal(*Form2);
}

// The question of New and Exit about a modified list: false when the
// command stops there (Cancel, or a save that failed).
bool TForm1::MayLeaveList() {
    if (!Entries.Modified()) return true;
    const QMessageBox::StandardButton answer =
        Ask(QMessageBox::Question, "Zelkit", "内容が変更されています! 保存しますか？",
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel) return false;
    return answer != QMessageBox::Yes || SaveBeforeLeaving();
}

void TForm1::New1Click() {
    if (!MayLeaveList()) return;
    StartOver();
    Entries.SetModified(false);
}

void TForm1::Save1Click() {
    if (Entries.Modified() && Entries.FileName() != "0") {
        const std::string question = "'" + folivo::cp932::ToUtf8ForDisplay(Entries.FileName()) + "' に上書きしますか？";
        if (Ask(QMessageBox::Question, "確認", question.c_str(), QMessageBox::Yes | QMessageBox::No) !=
            QMessageBox::Yes)
            return;
        if (WriteList(Entries.FileName())) Entries.SetModified(false);
        return;
    }
    SaveAs1Click();
}

void TForm1::SaveAs1Click() {
    const std::string remembered = Entries.FileName();
    // Named after the folder that holds the first image (or the first book
    // of a group), beside that folder. The extension is shown already: the
    // bare name is the folder itself, and confirming it would open the folder
    // instead of saving.
    if (Entries.Count() > 0)
        Entries.SetFileName(CompletedSaveName(ProposedName(folivo::EntryPath(Entries.Row(0))), BookKind()));
    const TSaveChoice choice = ChooseSaveName(remembered);
    if (choice.Outcome != TSaveChoice::Confirmed) {
        Entries.SetFileName(remembered);
        return;
    }
    const std::string& name = choice.Name;
    if (!WriteList(name)) {
        Entries.SetFileName(remembered);
        return;
    }
    Entries.SetModified(false);
    Entries.SetFileName(name);
    if (BookKind() == 1 || BookKind() == 2) {
        if (Ask(QMessageBox::Question, "確認", "今作成したファイルをグル－プに登録しますか？",
                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            RegisterInGroup();
    }
}

// The search runs to completion before the dialog is shown, and the
// dialog only when it found a group.
void TForm1::RegisterInGroup() {
    if (!Form4) return;
    Form4->SearchGroups();
    if (Form4->GroupSearchResult == 1) ShowModal(*Form4);
}

void TForm1::Exit1Click() {
    if (!MayLeaveList()) return;
    KeepPlacement();
    EndProgram();
}

// A close box pressed by mistake can be taken back: Cancel (or Escape)
// keeps the window and the list, as does a save that failed.
bool TForm1::FormClose() {
    if (Entries.Modified()) {
        const QMessageBox::StandardButton answer =
            Ask(QMessageBox::Question, "Zelkit", "終了します! 保存しますか？",
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel) return false;
        if (answer == QMessageBox::Yes && !SaveBeforeLeaving()) return false;
    }
    KeepPlacement();
    EndProgram();
    return true;
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool ends = false;
    RunHandler(this, MessageBox, [&] { ends = FormClose(); });
    if (ends)
        event->accept();
    else
        event->ignore();
}

}  // namespace zelkit
