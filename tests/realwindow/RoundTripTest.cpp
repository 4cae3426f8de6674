// A user's whole job with both programs installed side by side in one
// folder: a left-reading book made in Zelkit from a folder of scans, saved
// and registered in a group kept in a folder below the programs, then
// found on Folivo's bookshelf, its covers shown and the book read. And the
// same from archives: a ".cbz" dropped on a book, saved and read with its
// pages taken straight from the archive; three archives dropped on a group
// that becomes a shelf of three books, one read from Folivo's bookshelf.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BookFiles.h"
#include "TestArchives.h"
#include "FolivoDriver.h"
#include "Poll.h"
#include "RealWindowTest.h"
#include "ScreenChecks.h"
#include "ZelkitDriver.h"

namespace realwindow {
namespace {

namespace fs = std::filesystem;

// The folder that holds both programs, their plug-ins and the demo books.
constexpr const char* kInstallFolder = "Folivo";

// The halves of the two scanned spreads of the new book, and the two pages
// of the book that the group lists already: far apart from each other and
// from the shelf's black, white and yellow.
constexpr QRgb kFirstLeft = 0xD04040, kFirstRight = 0x4060D0;
constexpr QRgb kSecondLeft = 0x40A050, kSecondRight = 0xC040C0;
constexpr QRgb kEarlierFirst = 0x40C0C0, kEarlierSecond = 0xE08030;
constexpr int kTolerance = 24;

// The pages of the volumes kept in archives: two each, far apart from each
// other and from the colours above.
constexpr QRgb kVolumePages[3][2] = {{0xD0C040, 0x8060C0}, {0x40A0E0, 0xE060A0}, {0x90D060, 0x605020}};

// The group's line for the book it lists already, and the new book as
// Zelkit writes it: each scan a spread cut at half its width.
const std::string kEarlierBookLine = "D:\\books\\vol0.folvL\r\n";
const std::string kNewBook =
    "640,0,1280,960,d:\\scans\\vol1\\p1.jpg\r\n"
    "640,0,1280,960,d:\\scans\\vol1\\p2.jpg\r\n";

bool IsColour(QRgb shown, QRgb colour) { return Near(shown, colour, kTolerance); }

class RoundTripTest : public RealWindowTest {
protected:
    // Two scans of open pages, 1280 × 960, in D:\scans\vol1.
    std::vector<fs::path> WriteScans() {
        return {User().Write("library/scans/vol1/p1.jpg", SpreadJpeg(1280, 960, kFirstLeft, kFirstRight)),
                User().Write("library/scans/vol1/p2.jpg", SpreadJpeg(1280, 960, kSecondLeft, kSecondRight))};
    }

    // A group in a folder below the programs that lists a left-reading book
    // of two pages already; returns the group file.
    fs::path WriteGroupWithAnEarlierBook(const fs::path& installed) {
        User().Write("library/books/vol0/p1.png", FlatPng(320, 480, kEarlierFirst));
        User().Write("library/books/vol0/p2.png", FlatPng(320, 480, kEarlierSecond));
        User().Write("library/books/vol0.folvL",
                     BookFileBytes({"0,0,320,480,d:\\books\\vol0\\p1.png", "0,0,320,480,d:\\books\\vol0\\p2.png"}));
        const fs::path group = installed / fs::path(u8"本棚") / fs::path(u8"漫画.gpa");
        Sandbox::WriteFileAt(group, kEarlierBookLine);
        return group;
    }

    // Waits until Zelkit's preview shows the left half of the last scan,
    // as it comes at its natural size, and nothing of the first.
    std::string WaitForPreviewOfTheLastScan() {
        return WaitForScreen([&](const QImage& shot) -> std::string {
            const QRect area = zelkit_.PreviewArea();
            const int shown = CountPixels(shot, area, [](QRgb p) { return IsColour(p, kSecondLeft); });
            if (shown < area.width() * area.height() / 2)
                return "the preview shows " + std::to_string(shown) + " pixels of " + Hex(kSecondLeft);
            for (QRgb first : {kFirstLeft, kFirstRight})
                if (CountPixels(shot, area, [&](QRgb p) { return IsColour(p, first); }) > 0)
                    return "the preview still shows " + Hex(first);
            return {};
        });
    }

    // The shelf's rows: group row j on the left page, book row i on the
    // right; where a click lands, and where the row's letters lie.
    QPoint GroupRow(int j) { return folivo_.At(-165, -192 + 20 * j); }
    QPoint BookRow(int i) { return folivo_.At(150, -192 + 20 * i); }
    QRect GroupRowText(int j) { return folivo_.Area(-260, -200 + 20 * j, -60, -185 + 20 * j); }
    QRect BookRowText(int i) { return folivo_.Area(40, -200 + 20 * i, 270, -185 + 20 * i); }

    // Empty when the rows from the first up to count show, the lit one in
    // yellow and the others light, and the row after the last is empty.
    static std::string RowProblems(const QImage& shot, const std::function<QRect(int)>& text, int count, int lit,
                                   const std::string& what) {
        for (int row = 0; row < count; ++row) {
            const bool yellow = CountPixels(shot, text(row), IsYellow) >= 10;
            if (CountPixels(shot, text(row), IsLight) < 10) return what + " row " + std::to_string(row) + " is empty";
            if (yellow != (row == lit))
                return what + " row " + std::to_string(row) + (yellow ? " is lit" : " is not lit");
        }
        if (CountPixels(shot, text(count), IsLight) > 0) return "a " + what + " row after the last";
        return {};
    }

    // Zelkit ended from its File menu, then Folivo started and its shelf
    // opened with a right click on the title screen.
    void LeaveZelkitForTheShelf() {
        ASSERT_NO_FATAL_FAILURE(zelkit_.ChooseMenuItem(kFileMenu, kExitItem));
        ASSERT_EQ(zelkit_.ExitOfZelkit(), "exit status 0");
        ASSERT_NO_FATAL_FAILURE(folivo_.StartFolivo());
        ASSERT_EQ(folivo_.WaitForTitleScreen(X().ClientArea(folivo_.Window()), {640, 480}), "");
        Hands().Click(folivo_.At(0, 0), 3);
    }

    // Empty when the two cover boxes below the group list are mostly of
    // these colours.
    std::string CoverProblems(const QImage& shot, QRgb first, QRgb second) {
        const QRect boxes[] = {folivo_.Area(-290, 5, -160, 210), folivo_.Area(-160, 5, -30, 210)};
        const QRgb colours[] = {first, second};
        for (int k = 0; k < 2; ++k) {
            const int shown = CountPixels(shot, boxes[k], [&](QRgb p) { return IsColour(p, colours[k]); });
            if (shown < boxes[k].width() * boxes[k].height() * 9 / 10)
                return "cover " + std::to_string(k) + " shows " + std::to_string(shown) + " pixels of " +
                       Hex(colours[k]);
        }
        return {};
    }

    // A volume of two flat 320 × 480 pages in an archive of that kind below
    // D:\comics, its pages in a folder inside it; returns the archive.
    fs::path WriteVolume(const std::string& name, folivo::testing::ArchiveKind kind, int volume) {
        return User().Write("library/comics/" + name,
                            folivo::testing::MakeArchive(kind, {{"scans/p2.jpg", FlatJpeg(320, 480, kVolumePages[volume][1])},
                                                                {"scans/p1.jpg", FlatJpeg(320, 480, kVolumePages[volume][0])},
                                                                {"notes.txt", "not a page"}}));
    }

    // What Zelkit writes for such a volume: its pages in order, one page a
    // picture, named inside the archive.
    static std::string VolumeBook(const std::string& archive) {
        return "0,0,320,480,d:\\comics\\" + archive + "\\scans\\p1.jpg\r\n0,0,320,480,d:\\comics\\" + archive +
               "\\scans\\p2.jpg\r\n";
    }

    ZelkitDriver zelkit_{Desk()};
    FolivoDriver folivo_{Desk()};
};

TEST_F(RoundTripTest, ABookMadeFromScansAndRegisteredInAGroupIsOnTheShelfWithItsCoversAndReadsWithItsSpreadsSplit) {
    // Both programs in one folder, as installed side by side.
    const fs::path installed = folivo_.CopyFolivo(kInstallFolder);
    ASSERT_EQ(zelkit_.CopyZelkit(kInstallFolder), installed);
    const fs::path group = WriteGroupWithAnEarlierBook(installed);

    // Zelkit: the scans dragged in as spreads, saved under the name it
    // proposes.
    ASSERT_NO_FATAL_FAILURE(zelkit_.DragOntoANewLeftReadingBook(WriteScans()));
    const std::optional<ClientWindow> pageMode = WaitForWindow(zelkit_.Program(), kPageModeTitle);
    ASSERT_TRUE(pageMode) << "no page-mode dialog after the drop";
    zelkit_.SettledClientArea(pageMode->id);
    KeepStage("page-mode");
    ASSERT_NO_FATAL_FAILURE(zelkit_.AnswerPageMode(kTwoPagesButton));
    ASSERT_EQ(WaitForPreviewOfTheLastScan(), "");
    KeepStage("scans-taken");
    ASSERT_NO_FATAL_FAILURE(zelkit_.OpenTheSaveDialog());
    KeepStage("save-dialog");
    ASSERT_NO_FATAL_FAILURE(zelkit_.ConfirmTheSaveDialog());
    const fs::path book = User().Library() / "scans" / "vol1.folvL";
    ASSERT_TRUE(PollUntil([&] { return User().Read(book) == kNewBook; }, kWindowBound))
        << "the book holds \"" << User().Read(book) << "\"";

    // Registered in the group: the demo group comes first, by its folder's
    // name, and shows its two books; ours shows its one.
    ASSERT_TRUE(WaitForWindow(zelkit_.Program(), "確認")) << "no offer to register the book";
    KeepStage("register-question");
    ASSERT_EQ(zelkit_.Answer("確認", "y"), "");
    ASSERT_NO_FATAL_FAILURE(zelkit_.WaitForGroupRegistration());
    EXPECT_EQ(WaitForScreen([&](const QImage& shot) {
                  const int lines = zelkit_.ContentsLines(shot);
                  return lines == 2 ? "" : "the first group shows " + std::to_string(lines) + " lines, not 2";
              }),
              "");
    KeepStage("group-registration");
    ASSERT_EQ(zelkit_.ChooseGroup(1), "");
    ASSERT_EQ(WaitForScreen([&](const QImage& shot) {
                  const int lines = zelkit_.ContentsLines(shot);
                  return lines == 1 ? "" : "the chosen group shows " + std::to_string(lines) + " lines, not 1";
              }),
              "");
    KeepStage("group-chosen");
    ASSERT_NO_FATAL_FAILURE(zelkit_.AddToTheChosenGroup());
    EXPECT_EQ(User().Read(group), kEarlierBookLine + "D:\\scans\\vol1.folvL\r\n");

    // Folivo: the shelf lists both groups, the demo group chosen.
    ASSERT_NO_FATAL_FAILURE(LeaveZelkitForTheShelf());
    const auto groupRow = [&](int j) { return GroupRowText(j); };
    const auto bookRow = [&](int i) { return BookRowText(i); };
    ASSERT_EQ(WaitForScreen([&](const QImage& shot) { return RowProblems(shot, groupRow, 2, 0, "group"); }), "");
    KeepStage("shelf");

    // Our group chosen: the earlier book first, with its covers, then ours.
    Hands().Click(GroupRow(1));
    ASSERT_EQ(WaitForScreen([&](const QImage& shot) -> std::string {
                  std::string wrong = RowProblems(shot, groupRow, 2, 1, "group");
                  if (wrong.empty()) wrong = RowProblems(shot, bookRow, 2, 0, "book");
                  if (wrong.empty()) wrong = CoverProblems(shot, kEarlierFirst, kEarlierSecond);
                  return wrong;
              }),
              "");
    KeepStage("group-on-shelf");

    // Under the pointer, the new book shows the halves of its first scan.
    Hands().MoveTo(BookRow(1));
    ASSERT_EQ(WaitForScreen([&](const QImage& shot) -> std::string {
                  std::string wrong = RowProblems(shot, bookRow, 2, 1, "book");
                  if (wrong.empty()) wrong = CoverProblems(shot, kFirstLeft, kFirstRight);
                  return wrong;
              }),
              "");
    KeepStage("covers");

    // A click reads it: each scan split into two facing pages, in the
    // order of the picture; forward is to the left.
    Hands().Click(BookRow(1));
    ASSERT_EQ(folivo_.WaitForSpread(kFirstLeft, kFirstRight), "") << "first spread";
    KeepStage("first-spread");
    Hands().Activate(folivo_.Window());
    Hands().Key("Left");
    ASSERT_EQ(folivo_.WaitForSpread(kSecondLeft, kSecondRight), "") << "after the Left key";
    KeepStage("second-spread");
    folivo_.ExpectEscapeEndsWithStatusZero();
}

TEST_F(RoundTripTest, AnArchiveDroppedOnABookIsSavedBesideItAndReadInFolivoFromTheArchive) {
    folivo_.CopyFolivo();
    const fs::path archive = WriteVolume("vol1.cbz", folivo::testing::ArchiveKind::ZipDeflated, 0);

    // Zelkit: the archive dragged onto a new left-reading book, its pictures
    // taken as single pages, the book saved under the name proposed.
    ASSERT_NO_FATAL_FAILURE(zelkit_.DragOntoANewLeftReadingBook({archive}));
    ASSERT_NO_FATAL_FAILURE(zelkit_.AnswerPageMode(kOnePageButton));
    ASSERT_EQ(WaitForScreen([&](const QImage& shot) -> std::string {
                  const QRect area = zelkit_.PreviewArea();
                  const int shown = CountPixels(shot, area, [](QRgb p) { return IsColour(p, kVolumePages[0][1]); });
                  return shown > 320 * 200 ? "" : "the preview shows " + std::to_string(shown) + " pixels of the last page";
              }),
              "");
    KeepStage("archive-taken");
    ASSERT_NO_FATAL_FAILURE(zelkit_.OpenTheSaveDialog());
    ASSERT_NO_FATAL_FAILURE(zelkit_.ConfirmTheSaveDialog());
    const fs::path book = User().Library() / "comics" / "vol1.folvL";
    ASSERT_TRUE(PollUntil([&] { return User().Read(book) == VolumeBook("vol1.cbz"); }, kWindowBound))
        << "the book holds \"" << User().Read(book) << "\". " << DescribeScreen();
    ASSERT_EQ(zelkit_.Answer("確認", "n"), "") << "the offer to register the book";
    ASSERT_NO_FATAL_FAILURE(zelkit_.ChooseMenuItem(kFileMenu, kExitItem));
    ASSERT_EQ(zelkit_.ExitOfZelkit(), "exit status 0");

    // Folivo: the book opened through LOAD shows the archive's pages, the
    // pair's first page on the right.
    ASSERT_NO_FATAL_FAILURE(folivo_.StartFolivo());
    ASSERT_EQ(folivo_.WaitForTitleScreen(X().ClientArea(folivo_.Window()), {640, 480}), "");
    ASSERT_EQ(folivo_.OpenThroughDialog(book), "");
    ASSERT_EQ(folivo_.WaitForSpread(kVolumePages[0][1], kVolumePages[0][0]), "") << "the pages from the archive";
    KeepStage("archive-book-read");
    folivo_.ExpectEscapeEndsWithStatusZero();
}

TEST_F(RoundTripTest, ThreeArchivesDroppedOnAGroupBecomeThreeBooksOnTheShelfAndOneReads) {
    const fs::path installed = folivo_.CopyFolivo(kInstallFolder);
    ASSERT_EQ(zelkit_.CopyZelkit(kInstallFolder), installed);
    const std::vector<fs::path> archives = {WriteVolume("vol1.cbz", folivo::testing::ArchiveKind::ZipDeflated, 0),
                                            WriteVolume("vol2.cbz", folivo::testing::ArchiveKind::ZipStored, 1),
                                            WriteVolume("vol3.7z", folivo::testing::ArchiveKind::SevenZip, 2)};

    // Zelkit making a group: the three archives dragged in, the question
    // answered for left-reading books.
    ASSERT_NO_FATAL_FAILURE(zelkit_.StartZelkit());
    ASSERT_NO_FATAL_FAILURE(zelkit_.Choose(kGroup));
    ASSERT_NO_FATAL_FAILURE(zelkit_.StartDragSource(archives));
    zelkit_.Drag(X().ClientArea(zelkit_.MainWindow()).topLeft() + QPoint(100, 150));
    ASSERT_EQ(zelkit_.DropAnswer(), "dropped: copy");
    KeepStage("archives-question");
    ASSERT_EQ(zelkit_.Answer("確認", "l"), "") << "the offer to make a book of each archive";
    const fs::path comics = User().Library() / "comics";
    for (const char* name : {"vol1", "vol2", "vol3"}) {
        const std::string archive = std::string(name) + (name == std::string("vol3") ? ".7z" : ".cbz");
        ASSERT_TRUE(PollUntil([&] { return User().Read(comics / (std::string(name) + ".folvL")) == VolumeBook(archive); },
                              kWindowBound))
            << name << ".folvL holds \"" << User().Read(comics / (std::string(name) + ".folvL")) << "\". "
            << DescribeScreen();
    }
    // The group saved under the name proposed, beside the archives' folder:
    // the root of D:, where the shelf looks first.
    ASSERT_NO_FATAL_FAILURE(zelkit_.OpenTheSaveDialog());
    ASSERT_NO_FATAL_FAILURE(zelkit_.ConfirmTheSaveDialog());
    const fs::path group = User().Library() / "comics.gpa";
    const std::string groupBytes = "D:\\comics\\vol1.folvL\r\nD:\\comics\\vol2.folvL\r\nD:\\comics\\vol3.folvL\r\n";
    ASSERT_TRUE(PollUntil([&] { return User().Read(group) == groupBytes; }, kWindowBound))
        << "the group holds \"" << User().Read(group) << "\". " << DescribeScreen();
    // Folivo's shelf: our group first, its three books, the first one's
    // covers from its archive.
    ASSERT_NO_FATAL_FAILURE(LeaveZelkitForTheShelf());
    const auto groupRow = [&](int j) { return GroupRowText(j); };
    const auto bookRow = [&](int i) { return BookRowText(i); };
    ASSERT_EQ(WaitForScreen([&](const QImage& shot) -> std::string {
                  std::string wrong = RowProblems(shot, groupRow, 2, 0, "group");
                  if (wrong.empty()) wrong = RowProblems(shot, bookRow, 3, 0, "book");
                  if (wrong.empty()) wrong = CoverProblems(shot, kVolumePages[0][0], kVolumePages[0][1]);
                  return wrong;
              }),
              "");
    KeepStage("archive-shelf");

    // The third book under the pointer shows its covers; a click reads it.
    Hands().MoveTo(BookRow(2));
    ASSERT_EQ(WaitForScreen([&](const QImage& shot) -> std::string {
                  std::string wrong = RowProblems(shot, bookRow, 3, 2, "book");
                  if (wrong.empty()) wrong = CoverProblems(shot, kVolumePages[2][0], kVolumePages[2][1]);
                  return wrong;
              }),
              "");
    Hands().Click(BookRow(2));
    ASSERT_EQ(folivo_.WaitForSpread(kVolumePages[2][1], kVolumePages[2][0]), "") << "the third volume";
    KeepStage("archive-volume-read");
    folivo_.ExpectEscapeEndsWithStatusZero();
}

}  // namespace
}  // namespace realwindow
