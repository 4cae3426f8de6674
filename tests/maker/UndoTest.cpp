// Undo and redo in the main window: a drop, a removal, a move and a drag
// of rows each taken back as one step, the modified flag and the save
// questions following the list back to the one saved.

#include "MakerFixture.h"
#include "ScopedHome.h"

namespace zelkit::testing {
namespace {

class Undo : public MakerFixture {
protected:
    void SetUp() override {
        Make(&TForm2::Image1Click);
        answers.clear();
    }

    // Pictures below E:\scan dropped as spreads; their rows.
    std::vector<std::string> DropScans(const std::vector<std::string>& names) {
        std::vector<std::filesystem::path> paths;
        std::vector<std::string> rows;
        for (const std::string& name : names) {
            Picture("scan/" + name, 40, 30);
            paths.push_back(Host("scan/" + name));
            rows.push_back("20,0,40,30,e:\\scan\\" + name);
        }
        Drop(paths);
        return rows;
    }

    void UndoOnce() { form1.Undo1->trigger(); }
    void RedoOnce() { form1.Redo1->trigger(); }
};

TEST_F(Undo, ADropIsTakenBackWholeAndTheFlagWithIt) {
    const std::vector<std::string> first = DropScans({"p1.jpg", "p2.jpg"});
    const std::vector<std::string> second = DropScans({"p3.jpg", "p4.jpg", "p5.jpg"});
    ASSERT_EQ(Rows().size(), 5u);
    EXPECT_EQ(form1.Undo1->text(), QStringLiteral("元に戻す ドロップ"));

    UndoOnce();
    EXPECT_EQ(Rows(), first);
    EXPECT_TRUE(form1.Entries.Modified());
    UndoOnce();
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(form1.Entries.Modified());
    EXPECT_FALSE(form1.Undo1->isEnabled());

    RedoOnce();
    RedoOnce();
    std::vector<std::string> all = first;
    all.insert(all.end(), second.begin(), second.end());
    EXPECT_EQ(Rows(), all);
    EXPECT_TRUE(form1.Entries.Modified());
}

// Undoing back to the list as saved leaves nothing to save: Exit then ends
// at once. Undoing past it brings the question back.
TEST_F(Undo, TheSaveQuestionsFollowTheFlag) {
    DropScans({"p1.jpg"});
    saveAnswers = {Host("vol1.folvL")};
    answers = {QMessageBox::No};  // not registered in a group
    form1.SaveAs1Click();
    ASSERT_FALSE(form1.Entries.Modified());
    DropScans({"p2.jpg"});
    ASSERT_TRUE(form1.Entries.Modified());

    UndoOnce();
    asked.clear();
    form1.Exit1Click();
    EXPECT_TRUE(asked.empty()) << "asked about a list that is as it was saved";
    EXPECT_EQ(ended, 1);

    UndoOnce();
    answers = {QMessageBox::Cancel};
    form1.Exit1Click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("内容が変更されています! 保存しますか？"));
    EXPECT_EQ(ended, 1);
}

TEST_F(Undo, RemovedRowsComeBackSelectedAtTheirPlaces) {
    AddRows({"r0", "r1", "r2", "r3"});
    Select({1, 3});
    answers = {QMessageBox::Yes};
    form1.Delete1Click();
    ASSERT_EQ(Rows(), (std::vector<std::string>{"r0", "r2"}));
    asked.clear();

    UndoOnce();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"r0", "r1", "r2", "r3"}));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 3}));
    EXPECT_FALSE(form1.Entries.Modified());
    RedoOnce();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"r0", "r2"}));
}

// The files went to the trash; undo brings back only their rows, and its
// menu item says so.
TEST_F(Undo, RecycledRowsComeBackButTheMenuSaysTheFilesDoNot) {
    const ScopedHome home(tree.Root() / "home");
    AddRows({"0,0,40,30," + Picture("scan/a.jpg", 40, 30)});
    Select({0});
    answers = {QMessageBox::Yes};
    form1.N5Click();
    ASSERT_TRUE(Rows().empty());
    EXPECT_TRUE(form1.Undo1->text().contains(QStringLiteral("ゴミ箱へ送ったファイルは戻りません")))
        << form1.Undo1->text().toStdString();
    UndoOnce();
    EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(Undo, MovesAndDragsAreTakenBackWithTheirSelection) {
    AddRows({"r0", "r1", "r2", "r3", "r4"});
    Select({3, 4});
    form1.N3Click();
    ASSERT_EQ(Rows(), (std::vector<std::string>{"r0", "r1", "r3", "r4", "r2"}));
    form1.RowsDragged(0);
    ASSERT_EQ(Rows(), (std::vector<std::string>{"r3", "r4", "r0", "r1", "r2"}));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1}));
    EXPECT_EQ(form1.Undo1->text(), QStringLiteral("元に戻す 行の移動"));

    UndoOnce();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"r0", "r1", "r3", "r4", "r2"}));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2, 3}));
    UndoOnce();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"r0", "r1", "r2", "r3", "r4"}));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3, 4}));
    RedoOnce();
    RedoOnce();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"r3", "r4", "r0", "r1", "r2"}));
    EXPECT_FALSE(form1.Entries.Modified());
}

// Rows dropped on the lower half of a row go after it, on its upper half
// before it, and below the last row to the end.
TEST_F(Undo, DraggedRowsGoWhereTheyAreDropped) {
    AddRows({"r0", "r1", "r2", "r3"});
    form1.show();
    const auto pointIn = [&](int row, int dy) {
        const QRect rect = form1.ListBox1->visualRect(form1.Entries.index(row));
        return QPoint(rect.left() + 4, rect.center().y() + dy);
    };
    EXPECT_EQ(form1.ListBox1->DropPlace(pointIn(2, -2)), 2);
    EXPECT_EQ(form1.ListBox1->DropPlace(pointIn(2, 2)), 3);
    EXPECT_EQ(form1.ListBox1->DropPlace(QPoint(4, form1.ListBox1->viewport()->height() - 2)), 4);

    Select({0});
    QMimeData rows;
    rows.setData(QStringLiteral("application/x-zelkit-rows"), QByteArray());
    QDropEvent drop(QPointF(pointIn(2, 2)), Qt::MoveAction, &rows, Qt::LeftButton, Qt::NoModifier);
    // Only a drag that the list itself started moves rows: this one came
    // from elsewhere, and is not a drop of files either.
    QCoreApplication::sendEvent(form1.ListBox1->viewport(), &drop);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"r0", "r1", "r2", "r3"}));
}

}  // namespace
}  // namespace zelkit::testing
