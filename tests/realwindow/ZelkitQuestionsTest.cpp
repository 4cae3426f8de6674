// The questions Zelkit asks before it would lose or replace a user's work,
// answered as a user does: Escape, the question's own close button, the
// main window's close button, and Return on the name the save dialog
// proposes. Leaving a question keeps the list; a book made earlier from
// the same scans is replaced only on Yes.

#include "ZelkitFixture.h"

namespace realwindow {
namespace {

constexpr QRgb kScanColour = 0xD04040;
// The first press of the arrow key in a menu opened by a click lights its first item.
constexpr int kNewItem = 1;
const std::string kBookRow = "0,0,1200,900,d:\\scans\\vol1\\p1.jpg\r\n";

class ZelkitQuestionsTest : public ZelkitTest {
protected:
    // A left-reading book of one scan of D:\scans\vol1, taken in as one
    // page, with the scan in the preview.
    void MakeABookOfOneScan() {
        const fs::path scan = User().Write("library/scans/vol1/p1.jpg", FlatJpeg(1200, 900, kScanColour));
        ASSERT_NO_FATAL_FAILURE(DragOntoANewLeftReadingBook({scan}));
        ASSERT_NO_FATAL_FAILURE(AnswerPageMode(kOnePageButton));
        ASSERT_EQ(WaitForScreen([&](const QImage& shot) -> std::string {
                      const QRect area = PreviewArea();
                      const int shown = CountPixels(shot, area, [](QRgb c) { return Near(c, kScanColour, 12); });
                      return shown > area.width() * area.height() / 2 ? "" : "the preview does not show the scan";
                  }),
                  "");
    }

    // Closes the window as its title bar's close button does, through the
    // window manager.
    void CloseAsTheWindowManagerDoes(WindowId window) { X().AskToClose(window); }

    // The menu bar is painted again once a window over it has gone; a
    // click aimed at its titles needs them on the screen.
    void WaitForTheMenuBar() {
        ASSERT_EQ(WaitForScreen([&](const QImage& shot) -> std::string {
                      const auto titles = MenuBarTitles(shot, X().ClientArea(MainWindow()));
                      return static_cast<int>(titles.size()) > kFileMenu ? "" : "the main window's menu bar shows no titles";
                  }),
                  "");
    }

    void ChooseFromTheMenu(int title, int steps) {
        ASSERT_NO_FATAL_FAILURE(WaitForTheMenuBar());
        ASSERT_NO_FATAL_FAILURE(ChooseMenuItem(title, steps));
    }

    // The question about the modified list, once it is shown.
    std::optional<ClientWindow> TheQuestion() { return WaitForWindow(*zelkit_, "Zelkit"); }

    // Saves the list through the dialog under a name of its own and says
    // what that file holds: the list as it is now.
    std::string SavedList() {
        WaitForTheMenuBar();
        SaveAsThroughTheDialog("kept");
        if (const std::string answered = Answer("確認", "n"); !answered.empty()) return answered;
        const fs::path book = User().Library() / "scans" / "kept.folvL";
        PollUntil([&] { return User().Read(book) == kBookRow; }, kWindowBound);
        return User().Read(book);
    }
};

TEST_F(ZelkitQuestionsTest, LeavingTheQuestionOfExitOrNewKeepsTheListAndTheProgram) {
    ASSERT_NO_FATAL_FAILURE(MakeABookOfOneScan());

    ASSERT_NO_FATAL_FAILURE(ChooseFromTheMenu(kFileMenu, kExitItem));
    ASSERT_EQ(Answer("Zelkit", "Escape"), "") << "Exit asked nothing about the modified list";
    EXPECT_FALSE(Program().Process().WaitForExit(Bound(1500))) << "Escape on Exit's question ended Zelkit";

    ASSERT_NO_FATAL_FAILURE(ChooseFromTheMenu(kFileMenu, kExitItem));
    const std::optional<ClientWindow> question = TheQuestion();
    ASSERT_TRUE(question) << "Exit asked nothing about the modified list";
    CloseAsTheWindowManagerDoes(question->id);
    ASSERT_TRUE(WaitUntilGone(question->id)) << "the question stayed after its close button";
    EXPECT_FALSE(Program().Process().WaitForExit(Bound(1500))) << "closing Exit's question ended Zelkit";

    ASSERT_NO_FATAL_FAILURE(ChooseFromTheMenu(kFileMenu, kNewItem));
    ASSERT_EQ(Answer("Zelkit", "Escape"), "") << "New asked nothing about the modified list";
    // New went on to start over: its start menu shares the question's title.
    EXPECT_FALSE(WaitForWindow(*zelkit_, "Zelkit", Bound(2000))) << "Escape on New's question started over";

    EXPECT_EQ(SavedList(), kBookRow);
}

TEST_F(ZelkitQuestionsTest, TheCloseButtonCanBeTakenBackAndNoThenEnds) {
    ASSERT_NO_FATAL_FAILURE(MakeABookOfOneScan());

    CloseAsTheWindowManagerDoes(MainWindow());
    ASSERT_EQ(Answer("Zelkit", "Escape"), "") << "closing asked nothing about the modified list";
    EXPECT_FALSE(Program().Process().WaitForExit(Bound(1500))) << "Escape on the close question ended Zelkit";
    EXPECT_EQ(SavedList(), kBookRow);

    // Saved, then modified again by a second drop of the scan: No ends
    // without writing anything more.
    ASSERT_NO_FATAL_FAILURE(StartDragSource({User().Library() / "scans" / "vol1" / "p1.jpg"}));
    Drag(X().ClientArea(MainWindow()).topLeft() + QPoint(100, 150));
    ASSERT_EQ(DropAnswer(), "dropped: copy");
    ASSERT_NO_FATAL_FAILURE(AnswerPageMode(kOnePageButton));
    CloseAsTheWindowManagerDoes(MainWindow());
    ASSERT_EQ(Answer("Zelkit", "n"), "");
    EXPECT_EQ(ExitOfZelkit(), "exit status 0");
    EXPECT_EQ(User().Read(User().Library() / "scans" / "kept.folvL"), kBookRow);
}

// Remaking a book from the same folder proposes the earlier book's name;
// Return on it asks before replacing that book, and No brings the dialog
// back.
TEST_F(ZelkitQuestionsTest, SaveAsAsksBeforeReplacingTheBookMadeEarlierFromTheSameScans) {
    const fs::path earlier = User().Write("library/scans/vol1.folvL", "0,0,10,10,d:\\scans\\old.jpg\r\n");
    ASSERT_NO_FATAL_FAILURE(MakeABookOfOneScan());

    ASSERT_NO_FATAL_FAILURE(WaitForTheMenuBar());
    ASSERT_NO_FATAL_FAILURE(OpenTheSaveDialog());
    Hands().Key("Return");
    ASSERT_EQ(Answer("確認", "Escape"), "") << "Save As asked nothing before replacing " << earlier;
    const std::optional<ClientWindow> again = WaitForOtherWindow(*zelkit_, {MainWindow()});
    ASSERT_TRUE(again) << "the save dialog did not come back after No";
    Hands().Activate(again->id);
    Hands().Key("Escape");
    ASSERT_TRUE(WaitUntilGone(again->id)) << "the save dialog stayed after Escape";
    EXPECT_EQ(User().Read(earlier), "0,0,10,10,d:\\scans\\old.jpg\r\n");

    ASSERT_NO_FATAL_FAILURE(WaitForTheMenuBar());
    ASSERT_NO_FATAL_FAILURE(OpenTheSaveDialog());
    Hands().Key("Return");
    ASSERT_EQ(Answer("確認", "y"), "") << "Save As asked nothing before replacing " << earlier;
    ASSERT_EQ(Answer("確認", "n"), "") << "no offer to register the book";
    EXPECT_TRUE(PollUntil([&] { return User().Read(earlier) == kBookRow; }, kWindowBound))
        << "the book holds \"" << User().Read(earlier) << "\"";
}

}  // namespace
}  // namespace realwindow
