// The entry list's history: each change undone and redone as one step, and
// the modified flag following the list back to the one saved.

#include <gtest/gtest.h>

#include "maker/model/EntryList.h"

namespace zelkit {
namespace {

using Rows = std::vector<std::string>;

class ListHistory : public ::testing::Test {
protected:
    // A drop of the rows, taking them in as files.
    void Drop(const Rows& rows, bool tookIn = true) {
        // Rows added between BeginChange and EndChange join into one step of the history, so a
        // drop of three rows takes one undo.
        list.BeginChange(QStringLiteral("ドロップ"));
        for (const std::string& row : rows) list.AddRow(row);
        // The flag is set inside the change, so it belongs to the step: undoing the drop takes it
        // back together with the rows.
        if (tookIn) list.SetModified(true);
        list.EndChange();
    }

    TEntryList list;
    std::vector<std::vector<int>> selections;

    void SetUp() override {
        // Each selection the list asks for is appended, so selections.back() is the latest one.
        list.OnSelect = [this](const std::vector<int>& rows) { selections.push_back(rows); };
    }
};

TEST_F(ListHistory, ADropIsUndoneAndRedoneWhole) {
    Drop({"a", "b"});
    Drop({"c", "d", "e"});
    EXPECT_EQ(list.History().count(), 2);
    list.History().undo();
    EXPECT_EQ(list.Rows(), (Rows{"a", "b"}));
    // One drop is still in place and it had set the flag, so only the second undo brings the flag
    // back to false.
    EXPECT_TRUE(list.Modified());
    list.History().undo();
    EXPECT_EQ(list.Rows(), Rows{});
    EXPECT_FALSE(list.Modified());
    list.History().redo();
    list.History().redo();
    EXPECT_EQ(list.Rows(), (Rows{"a", "b", "c", "d", "e"}));
    EXPECT_TRUE(list.Modified());
}

// The flag by step: drop a gives true, the save false, drop b true. Undoing b gives false, undoing
// a true, and redoing a false again, since that is the saved list once more.
TEST_F(ListHistory, TheModifiedFlagFollowsTheListBackToTheOneSaved) {
    Drop({"a"});
    list.SetModified(false);  // saved
    Drop({"b"});
    EXPECT_TRUE(list.Modified());
    list.History().undo();
    EXPECT_FALSE(list.Modified()) << "back at the saved list";
    list.History().undo();
    EXPECT_TRUE(list.Modified()) << "the saved list had a row this one lacks";
    list.History().redo();
    EXPECT_FALSE(list.Modified());
    // A new step after undoing past the save: the saved list is out of
    // reach, and taken as differing.
    list.History().undo();
    // The drop leaves the flag alone here, so the true expected next can come only from the saved
    // list having been cut off with the undone steps.
    Drop({"c"}, false);
    EXPECT_TRUE(list.Modified());
}

TEST_F(ListHistory, MovesAndRemovalsAreUndoneButLeaveTheFlag) {
    Drop({"a", "b", "c", "d"});
    list.SetModified(false);
    // From row 1 on, the rows are taken from the old places 3, 1 and 2, so a b c d becomes a d b
    // c. The last two lists are the selection for undo, {3}, and the one after the move, {1}; both
    // are d.
    list.Reorder(1, {3, 1, 2}, {3}, {1}, QStringLiteral("行の移動"));
    EXPECT_EQ(list.Rows(), (Rows{"a", "d", "b", "c"}));
    EXPECT_EQ(selections.back(), std::vector<int>{1});
    // The places are those of the list as it now stands: 0, 2 and 3 of a d b c are a, b and c,
    // which leaves d.
    list.RemoveRows({0, 2, 3}, QStringLiteral("行の削除"));
    EXPECT_EQ(list.Rows(), Rows{"d"});
    EXPECT_FALSE(list.Modified());

    list.History().undo();
    EXPECT_EQ(list.Rows(), (Rows{"a", "d", "b", "c"}));
    EXPECT_EQ(selections.back(), (std::vector<int>{0, 2, 3})) << "the rows put back are selected";
    list.History().undo();
    EXPECT_EQ(list.Rows(), (Rows{"a", "b", "c", "d"}));
    EXPECT_EQ(selections.back(), std::vector<int>{3});
    EXPECT_FALSE(list.Modified());
    list.History().redo();
    list.History().redo();
    EXPECT_EQ(list.Rows(), Rows{"d"});
}

TEST_F(ListHistory, ADropUndoneGivesBackTheFileNameItSet) {
    list.SetFileName("0");
    list.BeginChange(QStringLiteral("ドロップ"));
    list.AddRow("0,0,8,8,e:\\p.jpg");
    // The name is set within the change, so undo and redo carry it along with the row. The "0"
    // before it was set outside and is what undo returns to.
    list.SetFileName("e:\\vol1.folvL");
    list.SetModified(true);
    list.EndChange();
    list.History().undo();
    EXPECT_EQ(list.FileName(), "0");
    list.History().redo();
    EXPECT_EQ(list.FileName(), "e:\\vol1.folvL");
}

TEST_F(ListHistory, ACancelledChangeLeavesTheListAsItWas) {
    Drop({"a"});
    list.SetModified(false);
    list.SetFileName("e:\\a.folvL");
    list.BeginChange(QStringLiteral("ドロップ"));
    list.AddRow("b");
    list.AddRow("c");
    list.SetFileName("e:\\other.folvL");
    list.SetModified(true);
    // The flag can be read as soon as it is set, before the change is ended.
    EXPECT_TRUE(list.Modified());
    // CancelChange takes the place of EndChange: rows, name and flag all go back, and the one step
    // counted below is the first drop.
    list.CancelChange();
    EXPECT_EQ(list.Rows(), Rows{"a"});
    EXPECT_EQ(list.FileName(), "e:\\a.folvL");
    EXPECT_FALSE(list.Modified());
    EXPECT_EQ(list.History().count(), 1);
}

TEST_F(ListHistory, AChangeThatChangedNothingIsNoStep) {
    Drop({}, false);
    EXPECT_EQ(list.History().count(), 0);
    // An empty order or an empty list of places adds no step, so undo never seems to do nothing.
    list.Reorder(0, {}, {}, {}, QStringLiteral("行の移動"));
    list.RemoveRows({}, QStringLiteral("行の削除"));
    EXPECT_EQ(list.History().count(), 0);
}

// An edit the history cannot tell ends it, and keeps the flag it had.
TEST_F(ListHistory, AnEditOutsideAChangeEndsTheHistoryAndKeepsTheFlag) {
    Drop({"a", "b"});
    // SetRow is called with no change open. The count falls from one to zero, while the flag stays
    // as the drop had set it.
    list.SetRow(0, "x");
    EXPECT_EQ(list.History().count(), 0);
    EXPECT_TRUE(list.Modified());
    list.SetModified(false);
    EXPECT_FALSE(list.Modified());
}

TEST_F(ListHistory, StartingOverEmptiesTheHistory) {
    Drop({"a"});
    // Clear leaves the flag true, so the caller has to reset it, as the last two lines do.
    list.Clear();
    EXPECT_EQ(list.History().count(), 0);
    EXPECT_TRUE(list.Modified()) << "New clears the flag itself, once the user has been asked";
    list.SetModified(false);
    EXPECT_FALSE(list.Modified());
}

}  // namespace
}  // namespace zelkit
