// A user's whole job with both programs installed side by side in one
// folder: a left-reading book made in Zelkit from a folder of scans, saved
// and registered in a group kept in a folder below the programs, then
// found on Folivo's bookshelf, its covers shown and the book read.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BookFiles.h"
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

    ASSERT_NO_FATAL_FAILURE(zelkit_.ChooseMenuItem(kFileMenu, kExitItem));
    ASSERT_EQ(zelkit_.ExitOfZelkit(), "exit status 0");

    // Folivo: the shelf lists both groups, the demo group chosen.
    ASSERT_NO_FATAL_FAILURE(folivo_.StartFolivo());
    ASSERT_EQ(folivo_.WaitForTitleScreen(X().ClientArea(folivo_.Window()), {640, 480}), "");
    Hands().Click(folivo_.At(0, 0), 3);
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

}  // namespace
}  // namespace realwindow
