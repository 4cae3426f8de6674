#pragma once

// The drop intake: files dropped from a file manager become rows of the
// entry list. While a book is made each image becomes one entry line with
// its size and lower-cased path, and a dropped book is expanded into its
// lines; while a group is made each book becomes a line holding its path,
// and a dropped group is expanded. The page-mode dialog asks, at most once
// a drop, whether the images are single pages or spreads.
//
// Dropped names arrive as host paths and become Windows paths through the
// drive map before anything else, so rows hold what they would on Windows.
// A dropped folder stands for the pictures directly inside it, in natural
// name order, and so does a dropped archive (".cbz", ".zip", ".cbr", ".rar",
// ".7z") while a book is made, its pictures named inside it; members no
// book can name (a line end or another control character in the name, a
// name that climbs out, a link, data shared with another member, ...) are
// named in the message with why, and the clutter other programs leave
// ("__MACOSX", dot files, "Thumbs.db") is passed over without a word. While a group
// is made, archives (and a dropped folder stands for the archives directly
// inside it) become books instead: once a drop, the user is asked whether
// to make one book of each archive beside it, in the reading direction
// chosen, and the group lists them; a book already there is listed as it
// is, never written over, and the user is told. Whatever
// cannot be taken in (no Windows name, a line the viewer would cut, a
// picture no decoder reads, a book, group or archive that cannot be opened
// or is not of its kind) adds nothing and is named, with the reason, in one
// message after the drop.

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/book/FileKind.h"
#include "core/image/Bitmap.h"
#include "core/image/PictureSize.h"
#include "core/locate/PathResolver.h"
#include "maker/model/DropProgress.h"

namespace folivo {
class TArchiveReaders;
}

namespace zelkit {

class TForm1;

// The longest lines that their readers take whole: an entry line as the
// viewer reads it, a group line as the maker reads it back.
inline constexpr std::size_t kLongestEntryLine = 253;
inline constexpr std::size_t kLongestMakerGroupLine = 254;

// The most files one message after a drop names.
inline constexpr std::size_t kProblemsShown = 20;

// Drops of more images than this show their progress in the status bar.
inline constexpr int kProgressFromImages = 40;

class TDropIntake {
public:
    // progress, when given, hears of each file read and may stop the drop.
    explicit TDropIntake(TForm1& form1, TDropProgress* progress = nullptr) : F(form1), FProgress(progress) {}

    // The whole intake of one drop, host paths in drop order.
    void Run(const std::vector<std::filesystem::path>& dropped);
    // The user stopped the drop: it was left part way, and nothing of it
    // was reported; the caller puts the list back.
    bool Cancelled() const { return FCancelled; }

private:
    struct TProblem {
        std::string Shown;  // the name as the user knows it (UTF-8)
        std::string Reason;
    };

    void AddDropped(const std::filesystem::path& hostPath);
    void AddFolder(const std::filesystem::path& folder);
    void AddArchive(const std::filesystem::path& hostPath, const std::string& windowsName);
    // The Windows paths of the pictures inside an archive, in natural
    // order; nothing when it cannot be read or holds none (and why is in
    // the message after the drop).
    std::optional<std::vector<std::string>> ArchivePictures(const std::filesystem::path& hostPath,
                                                            const std::string& windowsName);
    void ReadSizesInArchiveOrder(const folivo::TArchiveReaders& archive, const std::string& windowsName);
    bool IsPictureName(const std::string& extension);
    void ClassificationPass();
    void IntakePass();
    void ImageIntake(const std::string& name);
    // A picture's entry line, its size read from the header where our own
    // decoders read the file and decoded in full (into decoded) otherwise;
    // nothing when it is refused.
    std::optional<std::string> PictureRow(const std::string& name, int pageMode, folivo::TBitmap& decoded);
    void GroupIntake(const std::string& name);
    // Asks, when the drop holds archives, whether to make a book of each
    // and in which direction (FArchiveBooks).
    void AskAboutArchiveBooks();
    // The book beside an archive: made now, or the one already there;
    // nothing when there is none (and why is in the message after the drop).
    // kept tells that the book was there already.
    std::optional<std::string> BookOfArchive(const std::string& archiveName, bool& kept);
    void ShowBookProgress();
    void ReportBooksKept();
    bool ExpandFile(const std::string& name);
    // The rows of a dropped book or group file, or nothing when it is
    // refused (and named in the message after the drop).
    std::optional<std::vector<std::string>> ReadListFile(const std::string& name);
    void ShowLastPicture();
    void ShowProgress(int done);
    void ReportProblems();
    void Refuse(const std::string& name, std::string reason);
    bool FitsLine(const std::string& name, const std::string& row, std::size_t longest);

    // Tells the progress of a file read; false once the drop is stopped.
    void Advance(int done, int total);

    TForm1& F;
    TDropProgress* FProgress;
    bool FCancelled = false;
    // Every file of the drop is found through it, each folder listed once.
    folivo::TPathResolver FResolver;
    std::vector<std::string> FNames;  // Windows paths (code page 932)
    std::vector<TProblem> FProblems;
    // Sizes of pictures inside archives read ahead in the archive's order,
    // by Windows path; each taken once by the picture's row.
    std::unordered_map<std::string, folivo::Result<folivo::TPictureSize>> FSizes;
    bool FDriveHint = false;
    int FImages = 0;
    int FImagesDone = 0;
    // The kind of the books made of the drop's archives: fkBookLeft or
    // fkBookRight, or fkOther when no books are to be made.
    folivo::TFileKind FArchiveBooks = folivo::TFileKind::fkOther;
    int FArchives = 0;
    int FArchivesDone = 0;
    // Books that were beside their archives already, listed as they are.
    std::vector<std::string> FBooksKept;
    // The image whose row was added last since the preview last changed:
    // its picture is decoded in full at the end, for the preview.
    int FPreviewRow = -1;
    std::string FPreviewName;
};

}  // namespace zelkit
