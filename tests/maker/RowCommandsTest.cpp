// Moving selected rows as blocks, removing them, and sending their files
// to the trash.

#include <cstdlib>
#include <optional>

#include <QCoreApplication>
#include <QMouseEvent>

#include "MakerFixture.h"
#include "ScopedHome.h"

namespace zelkit::testing {
namespace {

// Runs the row commands on a small list and checks what is left: the rows, the selection, the
// preview and, for recycling, the files on disk. The moves use plain names, r0 to r4, so that the
// new order can be read off directly. The removals start from three rows with real pictures, put
// the user's reply in answers before the command, and find the question in asked[0]. Tests that
// really recycle create a ScopedHome first, so that the trash lies inside the test's own tree.
std::vector<std::string> Named(int count) {
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i) rows.push_back("r" + std::to_string(i));
    return rows;
}

struct MoveCase {
    const char* what;
    bool up;
    std::vector<int> selected;
    std::vector<std::string> rows;
    std::vector<int> selectedAfter;
};

using Moves = MakerFixture;

TEST_F(Moves, SelectedRowsMoveAsBlocks) {
    // Rows move one by one, each past its neighbour, and one at the edge stays. In "two apart up"
    // r1 passes r0 and r3 passes r2. In "first two up" r0 can't move, but r1 still passes it, and
    // only row 0 is selected afterwards.
    const std::vector<MoveCase> cases = {
        {"first row up", true, {0}, {"r0", "r1", "r2", "r3", "r4"}, {0}},
        {"first two up", true, {0, 1}, {"r1", "r0", "r2", "r3", "r4"}, {0}},
        {"a run up", true, {2, 3}, {"r0", "r2", "r3", "r1", "r4"}, {1, 2}},
        {"two apart up", true, {1, 3}, {"r1", "r0", "r3", "r2", "r4"}, {0, 2}},
        {"the last row up", true, {4}, {"r0", "r1", "r2", "r4", "r3"}, {3}},
        {"last row down", false, {4}, {"r0", "r1", "r2", "r3", "r4"}, {4}},
        {"last two down", false, {3, 4}, {"r0", "r1", "r2", "r4", "r3"}, {4}},
        {"a run down", false, {1, 2}, {"r0", "r3", "r1", "r2", "r4"}, {2, 3}},
        {"first row down", false, {0}, {"r1", "r0", "r2", "r3", "r4"}, {1}},
        {"nothing selected", false, {}, {"r0", "r1", "r2", "r3", "r4"}, {}},
    };
    for (const MoveCase& c : cases) {
        form1.Entries.Clear();
        AddRows(Named(5));
        Select(c.selected);
        c.up ? form1.N3Click() : form1.N4Click();
        EXPECT_EQ(Rows(), c.rows) << c.what;
        EXPECT_EQ(SelectedRows(), c.selectedAfter) << c.what;
    }
}

TEST_F(Moves, LeaveThePreviewAndTheModifiedFlagAlone) {
    AddRows({"0,0,40,30," + Picture("scan/p001.jpg", 40, 30), "0,0,36,20," + Picture("scan/p002.jpg", 36, 20)});
    ClickRow(0);
    // Both values are needed: a move that set the flag would show only from false, and one that
    // cleared it only from true.
    for (bool modified : {false, true}) {
        form1.Entries.SetModified(modified);
        form1.ListBox1->SetSelected(1, true);
        form1.N3Click();
        form1.N4Click();
        EXPECT_EQ(form1.Entries.Modified(), modified);
        EXPECT_EQ(PreviewSize(), QSize(40, 30));
    }
    EXPECT_TRUE(asked.empty());
}

// Rows 0, 1 and 2 are a, b and c, each with a picture of its own size on disk, so the preview size
// tells which row is shown.
class Removal : public MakerFixture {
protected:
    void SetUp() override {
        a = "0,0,40,30," + Picture("scan/a.jpg", 40, 30);
        b = "0,0,36,20," + Picture("scan/b.jpg", 36, 20);
        c = "0,0,17,11," + Picture("scan/c.bmp", 17, 11);
        AddRows({a, b, c});
    }

    void ExpectQuestion(const TMessageRequest& request, const QString& text) {
        EXPECT_EQ(request.text, text);
        EXPECT_EQ(request.title, QStringLiteral("確認"));
        EXPECT_EQ(request.icon, QMessageBox::Question);
        EXPECT_EQ(request.buttons, QMessageBox::Yes | QMessageBox::No);
    }

    std::string a, b, c;
};

TEST_F(Removal, YesRemovesEverySelectedRowAndRefreshesThePreview) {
    ClickRow(0);
    // Rows 0 and 2 have b between them, so removing the first shifts the second from 2 to 1. The
    // walk must allow for that, or it would remove the wrong row or miss one.
    Select({0, 2});
    form1.Entries.SetModified(true);
    answers = {QMessageBox::Yes};
    form1.Delete1Click();
    ASSERT_FALSE(asked.empty());
    ExpectQuestion(asked[0], QStringLiteral("選択したパスをリストから削除しますか？"));
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(Rows(), std::vector<std::string>{b});
    EXPECT_TRUE(form1.Entries.Modified());
    // The current row went with the first deletion; the preview now shows
    // the row that took its place.
    EXPECT_EQ(PreviewSize(), QSize(36, 20));
}

TEST_F(Removal, NoKeepsTheList) {
    Select({0, 1, 2});
    answers = {QMessageBox::No};
    form1.Delete1Click();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(Rows(), (std::vector<std::string>{a, b, c}));
}

TEST_F(Removal, RecyclingMovesTheFilesToTheTrashAndRemovesTheRowsEitherWay) {
    // Must be in place before the command runs. The trash is looked up through the home variables,
    // and without this the file would go to the trash of whoever runs the test.
    const ScopedHome home(tree.Root() / "home");
    const std::filesystem::path trash = tree.Root() / "home/.local/share/Trash/files";
    // Becomes row 3 and has no file behind it. Its row must go like the others, though there is
    // nothing to move to the trash.
    form1.Entries.AddRow("0,0,8,8,e:\\scan\\never-there.jpg");
    Select({0, 3});
    answers = {QMessageBox::Yes};
    form1.N5Click();
    ASSERT_FALSE(asked.empty());
    ExpectQuestion(asked[0], QStringLiteral("選択したファイルをゴミ箱へ送りますか？"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{b, c}));
    EXPECT_FALSE(std::filesystem::exists(tree.Root() / "scan/a.jpg"));
    EXPECT_TRUE(std::filesystem::exists(trash / "a.jpg"));
    EXPECT_TRUE(std::filesystem::exists(tree.Root() / "scan/b.jpg"));
    // Nothing but the question: the file that could not be trashed is not
    // reported.
    for (std::size_t i = 1; i < asked.size(); ++i) EXPECT_NE(asked[i].title, QStringLiteral("確認"));
}

TEST_F(Removal, RecyclingAGroupRowTrashesTheBookNotItsPages) {
    const ScopedHome home(tree.Root() / "home");
    const std::filesystem::path trash = tree.Root() / "home/.local/share/Trash/files";
    // A group row is the book's path itself, commas and all.
    const std::vector<std::string> books = {"vol1.folvR", "a,b,c,d,vol2.folvR"};
    form2.Image3Click();
    form1.Entries.Clear();
    for (const std::string& book : books) {
        // Each book lists a.jpg as its page, so the last check, that a.jpg is still there, shows
        // that the pages were not recycled with the book.
        tree.File("books/" + book, a + "\r\n");
        AddRows({"e:\\books\\" + book});
    }
    Select({0, 1});
    answers = {QMessageBox::Yes};
    form1.N5Click();
    EXPECT_TRUE(Rows().empty());
    for (const std::string& book : books) {
        EXPECT_TRUE(std::filesystem::exists(trash / book)) << book;
        EXPECT_FALSE(std::filesystem::exists(tree.Root() / "books" / book)) << book;
    }
    EXPECT_TRUE(std::filesystem::exists(tree.Root() / "scan/a.jpg"));
}

// A drive root cannot be recycled on Windows, and a folder is never what an
// entry names: only regular files go to the trash.
TEST_F(Removal, RecyclingLeavesFoldersAndDriveRootsWhereTheyAreButDropsTheirRows) {
    const ScopedHome home(tree.Root() / "home");
    const std::filesystem::path trash = tree.Root() / "home/.local/share/Trash/files";
    tree.File("scan/vol1/p001.jpg", "x");
    form1.Entries.Clear();
    // In order: the drive root, the bare drive, a path climbing above the root, a folder, an empty
    // path and a path that resolves to the folder scan. Only the last row, a, names a regular
    // file, so only a.jpg may reach the trash.
    AddRows({"0,0,1,1,e:\\", "0,0,1,1,e:", "0,0,1,1,e:\\scan\\..\\..", "0,0,1,1,e:\\scan\\vol1", "0,0,1,1,",
             "0,0,1,1,e:\\scan\\vol1\\..", a});
    Select({0, 1, 2, 3, 4, 5, 6});
    answers = {QMessageBox::Yes};
    form1.N5Click();
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(std::filesystem::exists(tree.Root() / "scan/vol1/p001.jpg"));
    EXPECT_TRUE(std::filesystem::exists(tree.Root() / "scan/b.jpg"));
    EXPECT_TRUE(std::filesystem::exists(trash / "a.jpg"));
    EXPECT_FALSE(std::filesystem::exists(trash / "vol1"));
    EXPECT_FALSE(std::filesystem::exists(trash / "scan"));
}

// The preview is refreshed once the walk is over, so a missing file under
// the current row is reported once, not once for every row removed.
TEST_F(Removal, AMissingFileIsReportedOnceForAWholeRemoval) {
    // Delete1Click comes first and leaves the files on disk, so a.jpg and b.jpg are still there
    // for N5Click to recycle in the second round.
    for (void (TForm1::*command)() : {&TForm1::Delete1Click, &TForm1::N5Click}) {
        const ScopedHome home(tree.Root() / "home");
        form1.Entries.Clear();
        AddRows({"0,0,8,8,e:\\scan\\gone.jpg", a, b, "r3"});
        // The row with the missing file is current but not selected, so it outlives the removal
        // and is the one the preview returns to.
        form1.ListBox1->SetItemIndex(0);
        Select({1, 2, 3});
        // Drops anything reported while the list was set up, so that the two messages counted
        // below are the question and one report.
        asked.clear();
        answers = {QMessageBox::Yes};
        (form1.*command)();
        EXPECT_EQ(Rows(), std::vector<std::string>{"0,0,8,8,e:\\scan\\gone.jpg"});
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[1].text, QStringLiteral("リンク先にファイルがありません！"));
    }
}

// As in a Windows list box, a right click leaves the selection alone, so the
// context menu acts on the rows the user selected.
TEST_F(Removal, ARightClickKeepsTheSelectionForTheContextMenu) {
    // The form is shown so that the list is laid out and row 2 has a real place to click.
    form1.show();
    form1.ListBox1->SetItemIndex(0);
    Select({0, 1});
    const QPoint onRow2 = form1.ListBox1->visualRect(form1.Entries.index(2)).center();
    ASSERT_TRUE(form1.ListBox1->viewport()->rect().contains(onRow2));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Qt counts the pressed button among the held ones during a press, but no longer on its
        // release, hence the two values.
        QMouseEvent click(type, onRow2, form1.ListBox1->viewport()->mapToGlobal(onRow2), Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form1.ListBox1->viewport(), &click);
    }
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1}));
    // The current row must not follow the click to row 2 either. The deletion then takes rows 0
    // and 1 and leaves c, the row under the pointer.
    EXPECT_EQ(form1.ListBox1->ItemIndex(), 0);
    answers = {QMessageBox::Yes};
    form1.Delete1Click();
    EXPECT_EQ(Rows(), std::vector<std::string>{c});
}

TEST_F(Removal, RecyclingAnsweredNoKeepsFilesAndRows) {
    Select({0});
    answers = {QMessageBox::No};
    form1.N5Click();
    EXPECT_EQ(Rows(), (std::vector<std::string>{a, b, c}));
    EXPECT_TRUE(std::filesystem::exists(tree.Root() / "scan/a.jpg"));
}

}  // namespace
}  // namespace zelkit::testing
