#include "maker/form/DropIntake.h"

#include <algorithm>
#include <system_error>

#include "core/archive/ArchiveReaders.h"
#include "core/archive/ArchiveNames.h"
#include "core/book/FileKind.h"
#include "core/book/LineText.h"
#include "core/book/PageEntry.h"
#include "core/fs/WinFiles.h"
#include "core/image/PictureFile.h"
#include "core/image/PictureSize.h"
#include "core/text/Cp932.h"
#include "core/text/NaturalOrder.h"
#include "maker/form/Form1.h"
#include "maker/form/Form3.h"
#include "maker/model/DroppedList.h"
#include "maker/model/PageMode.h"

namespace zelkit {

namespace fs = std::filesystem;
using folivo::TFileKind;

namespace {

constexpr int kProgressStep = 20;

std::string Shown(const std::string& windowsName) { return folivo::cp932::ToUtf8ForDisplay(windowsName); }

}  // namespace

void TDropIntake::Run(const std::vector<fs::path>& dropped) {
    for (const fs::path& path : dropped) AddDropped(path);
    F.activateWindow();
    F.raise();
    if (F.BookKind() < kGroupBookKind) ClassificationPass();
    if (F.BookKind() == kGroupBookKind) AskAboutArchiveBooks();
    const QString statusText = F.StatusBar1->SimpleText();
    IntakePass();
    if (!FCancelled) ShowLastPicture();
    if (FImages > kProgressFromImages || FArchivesDone > 0) F.StatusBar1->SetSimpleText(statusText);
    // A stopped drop's rows are about to go; the extent is measured after.
    if (!FCancelled) F.UpdateHorizontalExtent();
    F.Image1->show();
    F.ListBox1->setFocus();
    if (FCancelled) return;
    ReportProblems();
    ReportBooksKept();
}

void TDropIntake::AddDropped(const fs::path& hostPath) {
    std::error_code error;
    if (fs::is_directory(hostPath, error)) {
        AddFolder(hostPath);
        return;
    }
    if (folivo::Result<std::string> name = folivo::HostToWin(hostPath)) {
        // A line end in a name would write a row of its own into the book.
        if (folivo::HasControlCharacter(*name)) {
            FProblems.push_back({folivo::ShownMemberName(hostPath.string()), "名前に制御文字（改行など）があります"});
            return;
        }
        if (folivo::IsArchiveName(*name) && F.BookKind() != kGroupBookKind && fs::is_regular_file(hostPath, error))
            AddArchive(hostPath, *name);
        else
            FNames.push_back(std::move(*name));
        return;
    }
    TProblem problem{hostPath.string(), {}};
    if (!folivo::cp932::FromUtf8(hostPath.string())) {
        problem.Reason = "名前に Shift_JIS で表せない文字があります";
    } else {
        problem.Reason = "ドライブ文字を割り当てたフォルダの外にあります";
        FDriveHint = true;
    }
    FProblems.push_back(std::move(problem));
}

// While a book is made a folder stands for its pictures, while a group is
// made for its archives: a shelf of volumes, one book each.
void TDropIntake::AddFolder(const fs::path& folder) {
    const bool group = F.BookKind() == kGroupBookKind;
    std::vector<fs::path> taken;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code kindError;
        if (folivo::IsClutterName(name) || !it->is_regular_file(kindError)) continue;
        if (group ? folivo::IsArchiveName(name) : IsPictureName(it->path().extension().string()))
            taken.push_back(it->path());
    }
    if (error) {
        FProblems.push_back({folder.string(), "フォルダを読めません: " + error.message()});
        return;
    }
    if (group && taken.empty()) {
        FProblems.push_back({folder.string(), "フォルダの中に書庫がありません"});
        return;
    }
    std::sort(taken.begin(), taken.end(), [](const fs::path& a, const fs::path& b) {
        return folivo::NaturalLess(a.filename().string(), b.filename().string());
    });
    for (const fs::path& file : taken) AddDropped(file);
}

// An archive stands for the pictures inside it, in natural name order, as
// rows that name them inside it; nothing is unpacked.
void TDropIntake::AddArchive(const fs::path& hostPath, const std::string& windowsName) {
    if (std::optional<std::vector<std::string>> pictures = ArchivePictures(hostPath, windowsName))
        FNames.insert(FNames.end(), pictures->begin(), pictures->end());
}

std::optional<std::vector<std::string>> TDropIntake::ArchivePictures(const fs::path& hostPath,
                                                                     const std::string& windowsName) {
    // The resolver's own: the rows read inside it next find it open.
    folivo::Result<std::shared_ptr<folivo::TArchiveReaders>> archive = FResolver.Archive(hostPath);
    if (!archive) {
        FProblems.push_back({Shown(windowsName), archive.error().message});
        return std::nullopt;
    }
    // Each member left out is named, with why; the clutter of other
    // programs was passed over before.
    for (const folivo::SkippedMember& skipped : (*archive)->Skipped())
        FProblems.push_back({Shown(windowsName) + " の " + skipped.shown, skipped.reason});
    std::vector<std::pair<std::string, std::string>> pictures;  // shown (UTF-8) and code page 932
    for (const folivo::ArchiveMember& member : (*archive)->Members()) {
        if (!IsPictureName(folivo::FileExtOf(member.path))) continue;
        pictures.emplace_back(Shown(member.path), member.path);
    }
    if (pictures.empty()) {
        FProblems.push_back({Shown(windowsName), "書庫の中に画像がありません"});
        return std::nullopt;
    }
    if (!(*archive)->ReadsInAnyOrder()) ReadSizesInArchiveOrder(**archive, windowsName);
    std::sort(pictures.begin(), pictures.end(),
              [](const auto& a, const auto& b) { return folivo::NaturalLess(a.first, b.first); });
    std::vector<std::string> names;
    for (const auto& picture : pictures) names.push_back(windowsName + "\\" + picture.second);
    return names;
}

// An archive read as one stream (7z, RAR) gives its members cheaply only
// in its own order: the sizes of its pictures are read in that order once,
// and the rows, made in natural order, take them from there.
// A long read shows its progress and can be stopped like the rest of the
// drop.
void TDropIntake::ReadSizesInArchiveOrder(const folivo::TArchiveReaders& archive, const std::string& windowsName) {
    const int members = static_cast<int>(archive.Members().size());
    int done = 0;
    for (const folivo::ArchiveMember& member : archive.Members()) {
        Advance(done++, members);
        if (FCancelled) return;
        if (!IsPictureName(folivo::FileExtOf(member.path))) continue;
        const std::string name = windowsName + "\\" + member.path;
        FSizes.insert_or_assign(name, folivo::ReadPictureSize(FResolver, name));
    }
}

// A name our own decoders or one of the loaded plug-ins claims.
bool TDropIntake::IsPictureName(const std::string& extension) {
    const std::string probe = "a" + extension;
    if (extension.empty() || folivo::FileKindOf(probe) != TFileKind::fkOther) return false;
    if (folivo::PictureDecoderFor(probe) != folivo::PictureDecoder::PlugIn) return true;
    folivo::TSusiePlugIn& plugIns = F.SusiePlugIn1;
    for (int i = 0; i < plugIns.Count(); ++i) {
        const std::string& masks = plugIns.GetPlugIn(i)->FileMask;
        std::size_t from = 0;
        while (from <= masks.size()) {
            std::size_t to = masks.find(';', from);
            if (to == std::string::npos) to = masks.size();
            if (folivo::MatchesWinMask(probe, std::string_view(masks).substr(from, to - from))) return true;
            from = to + 1;
        }
    }
    return false;
}

// Every message about books and groups comes before the page-mode dialog,
// and the dialog comes at most once, for all images of the drop.
void TDropIntake::ClassificationPass() {
    for (const std::string& name : FNames) {
        switch (folivo::FileKindOf(name)) {
            case TFileKind::fkOther:
                F.Form3->ListBox1->addItem(QString::fromStdString(Shown(name)));
                break;
            case TFileKind::fkBookLeft:
            case TFileKind::fkBookRight:
                F.Ask(QMessageBox::Information, "展開",
                      (Shown(folivo::FileExtOf(name)) + "を展開して追加します。").c_str(), QMessageBox::Ok);
                break;
            case TFileKind::fkBook:
            case TFileKind::fkGroup:
                F.Ask(QMessageBox::Critical, "エラ－", "画像ファイルではないのでスキップします！", QMessageBox::Ok);
                break;
        }
    }
    if (F.Form3->ListBox1->count() > 0) F.ShowModal(*F.Form3);
    F.Form3->ListBox1->clear();
}

void TDropIntake::IntakePass() {
    const int kind = F.BookKind();
    if (kind == kNoBookKind) return;
    if (kind != kGroupBookKind)
        FImages = static_cast<int>(std::count_if(FNames.begin(), FNames.end(), [](const std::string& name) {
            return folivo::FileKindOf(name) == TFileKind::fkOther;
        }));
    for (const std::string& name : FNames) {
        if (FCancelled) break;
        if (kind == kGroupBookKind)
            GroupIntake(name);
        else
            ImageIntake(name);
    }
}

// The size comes from the picture's header where our own decoders read
// the file; everything else is decoded in full to learn it.
void TDropIntake::ImageIntake(const std::string& name) {
    const TFileKind kind = folivo::FileKindOf(name);
    if (kind == TFileKind::fkOther) {
        F.Image1->hide();
        ShowProgress(++FImagesDone);
        folivo::TBitmap decoded;
        const std::optional<std::string> row = PictureRow(name, F.Form3->PageMode, decoded);
        if (!row) return;
        F.Entries.AddRow(*row);
        F.Entries.SetModified(true);
        FPreviewRow = F.Entries.Count() - 1;
        FPreviewName = name;
        if (!decoded.Empty()) {
            F.Image1->Bitmap() = std::move(decoded);
            F.Image1->PictureChanged();
            FPreviewRow = -1;
        }
    } else if (kind == TFileKind::fkBookLeft || kind == TFileKind::fkBookRight) {
        const bool wasModified = F.Entries.Modified();
        if (!ExpandFile(name)) return;
        // Save then writes back to the book that was opened.
        if (!wasModified) F.Entries.SetFileName(name);
        if (F.ListBox1->ItemIndex() >= 0) FPreviewRow = -1;
        F.ListBox1Click();
        F.Entries.SetModified(true);
    }
    // A ".folv" or ".gpa" was already reported as skipped.
}

std::optional<std::string> TDropIntake::PictureRow(const std::string& name, int pageMode, folivo::TBitmap& decoded) {
    const auto read = FSizes.find(name);
    folivo::Result<folivo::TPictureSize> size =
        read != FSizes.end() ? std::move(read->second) : folivo::ReadPictureSize(FResolver, name);
    if (read != FSizes.end()) FSizes.erase(read);
    if (!size) {
        const folivo::PictureLoad load = folivo::LoadPictureFile(FResolver, name, F.SusiePlugIn1, decoded);
        if (load.outcome != folivo::PictureLoad::Decoded) {
            Refuse(name, load.outcome == folivo::PictureLoad::Missing ? "ファイルがありません"
                                                                      : "画像として読めません: " + load.reason);
            return std::nullopt;
        }
        size = folivo::TPictureSize{decoded.Width(), decoded.Height()};
    }
    const int left = SpreadCut(pageMode, size->Width, size->Height);
    std::string row = folivo::FormatEntryLine({left, 0, size->Width, size->Height, folivo::LowerPath(name)});
    if (!FitsLine(name, row, kLongestEntryLine)) return std::nullopt;
    return row;
}

void TDropIntake::GroupIntake(const std::string& dropped) {
    std::string name = dropped;
    bool kept = false;
    if (folivo::FileKindOf(dropped) == TFileKind::fkOther && folivo::IsArchiveName(dropped)) {
        // Declined: the archives add nothing, and the user knows why.
        if (FArchiveBooks == TFileKind::fkOther) return;
        std::optional<std::string> book = BookOfArchive(dropped, kept);
        if (!book) return;
        name = std::move(*book);
    }
    const TFileKind kind = folivo::FileKindOf(name);
    if (kind == TFileKind::fkBook || kind == TFileKind::fkBookLeft || kind == TFileKind::fkBookRight) {
        // A group line keeps the name as dropped, case and all.
        if (!FitsLine(name, name, kLongestMakerGroupLine)) return;
        if (!ReadListFile(name)) return;
        F.Entries.SetModified(true);
        F.Entries.AddRow(name);
        if (kept) FBooksKept.push_back(name);
        F.ListBox1->scrollTo(F.Entries.index(F.Entries.Count() - 1));
        F.ListBox1Click();
    }
    if (kind == TFileKind::fkGroup) {
        const bool wasModified = F.Entries.Modified();
        F.Ask(QMessageBox::Information, "展開", (Shown(folivo::FileExtOf(name)) + "を展開して追加します。").c_str(),
              QMessageBox::Ok);
        if (!ExpandFile(name)) return;
        if (!wasModified) F.Entries.SetFileName(name);
        F.Entries.SetModified(true);
        F.ListBox1Click();
    }
    if (kind == TFileKind::fkOther)
        F.Ask(QMessageBox::Critical, "エラ－", "*.folv or *.folvL or *.folvR or *.gpaをドラッグしてください！",
              QMessageBox::Ok);
}

// Every piece becomes a row as it stands, blank ones too: nothing is
// parsed, so the file is saved again as it was read. A file that is not
// text of its kind (a picture or a program under a book's name) adds
// nothing.
bool TDropIntake::ExpandFile(const std::string& name) {
    const std::optional<std::vector<std::string>> rows = ReadListFile(name);
    if (!rows) return false;
    for (const std::string& row : *rows) F.Entries.AddRow(row);
    return true;
}

std::optional<std::vector<std::string>> TDropIntake::ReadListFile(const std::string& name) {
    folivo::Result<std::ifstream> file = FResolver.OpenFile(name);
    if (!file) {
        Refuse(name, file.error().message);
        return std::nullopt;
    }
    const TFileKind kind = folivo::FileKindOf(name);
    folivo::Result<std::vector<std::string>> rows = ReadDroppedList(file.value(), kind);
    if (!rows) {
        Refuse(name, rows.error().message);
        return std::nullopt;
    }
    return std::move(rows).value();
}

// The preview shows the last image taken in; only its picture is decoded
// in full. A header that promised a picture the decoder cannot give loses
// its row here.
void TDropIntake::ShowLastPicture() {
    if (FPreviewRow < 0) return;
    folivo::TBitmap decoded;
    const folivo::PictureLoad load = folivo::LoadPictureFile(FResolver, FPreviewName, F.SusiePlugIn1, decoded);
    if (load.outcome != folivo::PictureLoad::Decoded) {
        F.Entries.DeleteRow(FPreviewRow);
        Refuse(FPreviewName, "画像として読めません: " + load.reason);
        return;
    }
    folivo::Result<folivo::TPageEntry> entry = folivo::ParseEntryLine(F.Entries.Row(FPreviewRow));
    if (entry && (entry->Rect.Right != decoded.Width() || entry->Rect.Bottom != decoded.Height())) {
        folivo::TRect& rect = entry.value().Rect;
        rect.Left = SpreadCut(F.Form3->PageMode, decoded.Width(), decoded.Height());
        rect.Right = decoded.Width();
        rect.Bottom = decoded.Height();
        F.Entries.SetRow(FPreviewRow, folivo::FormatEntryLine(*entry));
    }
    F.Image1->Bitmap() = std::move(decoded);
    F.Image1->PictureChanged();
}

// Drawn at once: the intake holds the event loop until it is done.
void TDropIntake::ShowProgress(int done) {
    Advance(done, FImages);
    if (FImages <= kProgressFromImages || (done % kProgressStep != 0 && done != FImages)) return;
    F.StatusBar1->SetSimpleText(QStringLiteral("画像を取り込んでいます... %1 / %2").arg(done).arg(FImages));
    F.StatusBar1->repaint();
}

void TDropIntake::Advance(int done, int total) {
    if (FProgress && !FProgress->Advance(done, total)) FCancelled = true;
}

void TDropIntake::Refuse(const std::string& name, std::string reason) {
    FProblems.push_back({Shown(name), std::move(reason)});
}

bool TDropIntake::FitsLine(const std::string& name, const std::string& row, std::size_t longest) {
    if (row.size() <= longest) return true;
    Refuse(name, "パスが長すぎます（行が " + std::to_string(row.size()) + " バイト、読めるのは " +
                     std::to_string(longest) + " バイトまで）");
    FDriveHint = true;
    return false;
}

void TDropIntake::ReportProblems() {
    if (FProblems.empty()) return;
    std::string text = "次のファイルは追加しませんでした。\n";
    for (std::size_t i = 0; i < FProblems.size() && i < kProblemsShown; ++i)
        text += "\n" + FProblems[i].Shown + "\n　" + FProblems[i].Reason;
    if (FProblems.size() > kProblemsShown)
        text += "\n\nほか " + std::to_string(FProblems.size() - kProblemsShown) + " 件";
    if (FDriveHint)
        text +=
            "\n\nドライブ文字はフォルダに割り当てられます（~/.config/folivo/drives.ini）。"
            "ファイルに近いフォルダに割り当てると、パスも短くなります。";
    F.Ask(QMessageBox::Warning, "エラ－", text.c_str(), QMessageBox::Ok);
}

}  // namespace zelkit
