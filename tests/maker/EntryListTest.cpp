// The entry list on its own: the start menu's numbers for what is made, and
// rows that keep their bytes through every change.

#include <gtest/gtest.h>

#include "TempTree.h"
#include "maker/model/EntryList.h"

namespace zelkit {
namespace {

TEST(EntryList, BookKindNumbersFollowTheFileKinds) {
    // The mapping is not one-to-one: fkBook shares 0 with fkOther, so a number of 0 alone cannot
    // tell the two apart.
    const std::vector<std::pair<folivo::TFileKind, int>> cases = {
        {folivo::TFileKind::fkOther, 0}, {folivo::TFileKind::fkBookLeft, 1}, {folivo::TFileKind::fkBookRight, 2},
        {folivo::TFileKind::fkGroup, 3}, {folivo::TFileKind::fkBook, 0},
    };
    // The kind is streamed as an int so that a failure names the case that broke, since the loop
    // shares one line.
    for (const auto& [kind, number] : cases) EXPECT_EQ(BookKindNumber(kind), number) << static_cast<int>(kind);
    TEntryList list;
    EXPECT_EQ(list.BookKindNumber(), 0);
    list.SetBookKind(folivo::TFileKind::fkGroup);
    EXPECT_EQ(list.BookKindNumber(), 3);
    EXPECT_TRUE(list.MakesGroup());
}

TEST(EntryList, StartsEmptyUnmodifiedAndWithoutAFile) {
    const TEntryList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Modified());
    EXPECT_EQ(list.FileName(), "");
    EXPECT_EQ(list.BookKind(), folivo::TFileKind::fkOther);
}

TEST(EntryList, RowsKeepTheirBytesAndShowTheirText) {
    // The folder name is in Shift-JIS while the rest is ASCII, so a row handled as UTF-8 would not
    // compare equal below.
    const std::string cover = "0,0,8,8,e:\\" + folivo::testing::Sjis("表紙") + "\\p001.jpg";
    TEntryList list;
    list.AddRow(cover);
    list.AddRow("");
    list.AddRow("r2");
    // Swapping the ends of {cover, "", r2} gives {r2, "", cover}; the empty row stays in the
    // middle and counts as a row.
    list.ExchangeRows(0, 2);
    EXPECT_EQ(list.Rows(), (std::vector<std::string>{"r2", "", cover}));
    // Only the display role decodes to Unicode; Rows() still returns the Shift-JIS bytes.
    EXPECT_EQ(list.data(list.index(2), Qt::DisplayRole).toString(), QStringLiteral("0,0,8,8,e:\\表紙\\p001.jpg"));
    EXPECT_EQ(list.rowCount(), 3);
    list.DeleteRow(1);
    EXPECT_EQ(list.Rows(), (std::vector<std::string>{"r2", cover}));
    list.Clear();
    EXPECT_EQ(list.rowCount(), 0);
}

}  // namespace
}  // namespace zelkit
