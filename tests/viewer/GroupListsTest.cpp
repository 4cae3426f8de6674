/*
 * Checks the bookshelf's data from group search to covers. FindGroups fills the library's parallel
 * folder and name rows, LoadGroup takes one such pair and fills the book paths and titles, and
 * both stop at TLibrary::kRows and report how many were left out. LoadCovers and TCoverLoader then
 * turn a book file into two cover pictures, held in page surfaces 0 and 1 with their rectangles in
 * the first two page rows. In their results 0 marks a cover that loaded and -1 one that is
 * missing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "BookFixture.h"
#include "TempTree.h"
#include "core/book/PageEntry.h"
#include "core/fs/WinFiles.h"
#include "viewer/library/Covers.h"
#include "viewer/library/GroupLists.h"

namespace folivo {
namespace {

using testing::BookFixture;
using testing::Sjis;

// The group search: drive D is the tree's "d" folder, the program runs
// from its "program" folder.
struct Groups {
    // Z: covers the whole tree so that the program folder, which lies outside "d", also has a
    // Windows path for HostToWin to return.
    Groups() {
        DriveMap map;
        map.Set('D', tree.Folder("d"));
        map.Set('Z', tree.Root());
        drives.emplace(std::move(map));
    }
    testing::TempTree tree;
    // Declared after the tree, so it is destroyed first and the drive mapping ends before the
    // folders it points to are removed.
    std::optional<testing::ScopedDriveMap> drives;
    TLibrary library;
};

TEST(FindGroups, ListsDriveDAndTheFoldersBelowTheProgramButNotTheProgramFolderItself) {
    Groups g;
    g.tree.File("d/top.gpa", "d:\\a.folvR\r\n");
    g.tree.File("program/beside.gpa", "x");
    g.tree.File("program/Demo/見本.gpa", "x");
    Result<std::string> program = HostToWin(g.tree.Folder("program"));
    ASSERT_TRUE(program);

    // Of the three group files two are listed: beside.gpa lies directly in the program folder and
    // is passed over, while the one in Demo below it counts. Drive D comes first.
    EXPECT_EQ(FindGroups(g.library, *program).LeftOut, 0);
    ASSERT_EQ(g.library.GroupCount, 2);
    EXPECT_EQ(g.library.GroupFolders[0], "D:");
    EXPECT_EQ(g.library.GroupNames[0], "top.gpa");
    EXPECT_EQ(g.library.GroupFolders[1], *program + "\\Demo");
    EXPECT_EQ(g.library.GroupNames[1], Sjis("見本.gpa"));

    // The group found at the root of D loads from D:\ and its name.
    TGroupLoad load = LoadGroup(g.library, g.library.GroupFolders[0], g.library.GroupNames[0]);
    EXPECT_TRUE(load.Opened);
    ASSERT_EQ(g.library.BookCount, 1);
    EXPECT_EQ(g.library.BookPaths[0], "d:\\a.folvR");
}

TEST(FindGroups, MoreThanAThousandFillTheSlotsAndCountTheRest) {
    Groups g;
    // Numbering from 10000 keeps every name at five digits, so name order equals number order:
    // slot 999 holds g10999, and 11000 to 11002 are the three left out.
    for (int i = 0; i < 1003; ++i) g.tree.File("d/g" + std::to_string(10000 + i) + ".gpa", "x");
    EXPECT_EQ(FindGroups(g.library, "").LeftOut, 3);
    EXPECT_EQ(g.library.GroupCount, TLibrary::kRows);
    EXPECT_EQ(g.library.GroupNames[999], "g10999.gpa");
    EXPECT_NE(GroupsLeftOutMessage(3).find("3"), std::string::npos);
}

TEST(LoadGroup, EachLineIsABookTitledByItsFileNameWithoutTheLastExtension) {
    Groups g;
    // Mixes both line endings, outer spaces and a blank line. The newline at the end starts no
    // fifth row, and 表 has the backslash's byte as its second byte in Shift_JIS, yet the title
    // comes out as 本 alone.
    g.tree.File("d/g.gpa", Sjis("  d:\\comics\\vol.1.folvR \r\n\r\nd:\\表\\本.folvL\nnoext\n"));
    TGroupLoad load = LoadGroup(g.library, "D:", "g.gpa");
    ASSERT_TRUE(load.Opened);
    struct Row {
        std::string path, title;
    };
    const std::vector<Row> expected = {
        {"d:\\comics\\vol.1.folvR", "vol.1"},
        {"", ""},  // a blank line is an empty row
        {Sjis("d:\\表\\本.folvL"), Sjis("本")},
        {"noext", "noext"},
    };
    ASSERT_EQ(g.library.BookCount, static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(g.library.BookPaths[i], expected[i].path) << i;
        EXPECT_EQ(g.library.BookTitles[i], expected[i].title) << i;
    }
}

TEST(LoadGroup, AMissingFileIsNotOpenedAndLeavesNoBooks) {
    Groups g;
    g.tree.File("d/g.gpa", "d:\\a.folvR\n");
    // A group that loads comes first so that there is a book to clear: the count of 0 after the
    // missing file shows that a failed load does not leave the previous group's books listed.
    ASSERT_TRUE(LoadGroup(g.library, "D:", "g.gpa").Opened);
    for (std::string name : {"gone.gpa", ""}) {
        EXPECT_FALSE(LoadGroup(g.library, "D:", name).Opened) << name;
        EXPECT_EQ(g.library.BookCount, 0);
    }
}

TEST(LoadGroup, MoreThanAThousandBooksFillTheSlotsAndCountTheRest) {
    Groups g;
    std::string lines;
    // Books keep the order of the file, so the numbers need no padding: b0 to b999 fill the rows,
    // and b1000 and b1001 are left out.
    for (int i = 0; i < 1002; ++i) lines += "d:\\b" + std::to_string(i) + ".folvR\r\n";
    g.tree.File("d/big.gpa", lines);
    TGroupLoad load = LoadGroup(g.library, "D:", "big.gpa");
    EXPECT_EQ(load.Fill.LeftOut, 2);
    EXPECT_EQ(g.library.BookCount, TLibrary::kRows);
    EXPECT_EQ(g.library.BookTitles[999], "b999");
}

// Covers: page surfaces 0 and 1 and the page table's first two rows.
class CoversTest : public ::testing::Test {
protected:
    // Writes the rows to the same book name on each call, while the surfaces and page rows carry
    // over from the call before.
    TCoverMissing Load(const std::vector<std::string>& rows) {
        return LoadCovers(TForm1TestAccess::Screen(f.form), TForm1TestAccess::Book(f.form),
                          f.Book("cover.folvR", rows));
    }
    std::string Line(int l, int t, int r, int b, const std::string& path) {
        return FormatEntryLine({l, t, r, b, path});
    }

    BookFixture f;
};

TEST_F(CoversTest, ASpreadFirstLineGivesItsTwoHalves) {
    const std::string spread = f.Picture("spread.bmp", 200, 100, 0xFF0000, 0x0000FF, 100);
    const std::string other = f.Picture("other.bmp", 50, 50, 0x00FF00, 0x00FF00);
    // The first line takes only x 100 to 200 of a picture 200 wide, yet cover 0 gets the left half
    // and cover 1 the right. The second line's picture is not used. Both rectangles and the colour
    // probes stay in whole-picture coordinates, hence x = 150 on surface 1.
    EXPECT_EQ(Load({Line(100, 0, 200, 100, spread), Line(0, 0, 50, 50, other)}), (TCoverMissing{0, 0}));
    EXPECT_EQ(f.Row(0), (TRect{0, 0, 100, 100}));
    EXPECT_EQ(f.Row(1), (TRect{100, 0, 200, 100}));
    EXPECT_EQ(f.Colour(0, 50, 50), 0xFF0000u);
    EXPECT_EQ(f.Colour(1, 150, 50), 0x0000FFu);
}

TEST_F(CoversTest, SinglePagesGiveTheFirstTwoLines) {
    const std::string a = f.Picture("a.bmp", 60, 80, 0x112233, 0x112233);
    const std::string b = f.Picture("b.bmp", 70, 90, 0x445566, 0x445566);
    const std::string c = f.Picture("c.bmp", 70, 90, 0x778899, 0x778899);
    // Without a spread each of the first two lines gives one cover, and the third is ignored.
    EXPECT_EQ(Load({Line(0, 0, 60, 80, a), Line(0, 0, 70, 90, b), Line(0, 0, 70, 90, c)}), (TCoverMissing{0, 0}));
    EXPECT_EQ(f.Row(1), (TRect{0, 0, 70, 90}));
    EXPECT_EQ(f.Colour(0, 30, 40), 0x112233u);
    EXPECT_EQ(f.Colour(1, 30, 40), 0x445566u);
}

TEST_F(CoversTest, WhateverKeepsACoverFromLoadingLeavesThatCoverMissing) {
    const std::string good = f.Picture("good.bmp", 60, 80, 0x123456, 0x123456);
    f.tree.File("pages/broken.jpg", "not a picture at all");
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        TCoverMissing expected;
    } cases[] = {
        {"one single page", {Line(0, 0, 60, 80, good)}, {0, -1}},
        {"no lines", {}, {-1, -1}},
        {"a line that does not parse", {"12,x,5,6,d:\\pages\\good.bmp", Line(0, 0, 60, 80, good)}, {-1, 0}},
        {"an impossible rectangle", {Line(0, 50, 60, 10, good), Line(0, 0, 60, 80, good)}, {-1, 0}},
        {"a picture nothing decodes", {Line(0, 0, 60, 80, good), Line(0, 0, 60, 80, "d:\\pages\\broken.jpg")}, {0, -1}},
        {"a missing picture", {Line(0, 0, 60, 80, "d:\\pages\\gone.bmp"), Line(0, 0, 60, 80, good)}, {-1, 0}},
    };
    // A bad first line keeps its slot, so the good second line still becomes cover 1 and does not
    // move up. The cases share one fixture: "no lines" follows a case that filled surface 0, so
    // the Filled check also shows that a missing cover empties its surface.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Load(c.rows), c.expected);
        for (int k = 0; k < 2; ++k) EXPECT_EQ(f.Filled(k), c.expected[static_cast<std::size_t>(k)] == 0) << k;
    }
    EXPECT_EQ(LoadCovers(TForm1TestAccess::Screen(f.form), TForm1TestAccess::Book(f.form), "d:\\no such book.folvR"),
              (TCoverMissing{-1, -1}));
    // Missing covers are reported through the return value alone, with no dialog.
    EXPECT_TRUE(f.Messages().empty());
}

// A big scan is decoded at about the size of its box, not at full size.
TEST_F(CoversTest, ABigPictureIsKeptAtAboutTheSizeItIsShown) {
    f.tree.File("pages/big.jpg",
                testing::MakeJpeg(1600, 2400, [](int x, int) { return x < 800 ? 0xE0E0E0u : 0x202020u; }));
    EXPECT_EQ(Load({Line(0, 0, 1600, 2400, "d:\\pages\\big.jpg"), Line(0, 0, 1600, 2400, "d:\\pages\\big.jpg")}),
              (TCoverMissing{0, 0}));
    for (int k = 0; k < 2; ++k) {
        const Surface& cover = *f.form.Screen().PageSurface[static_cast<std::size_t>(k)];
        // Width() answers in the scan's scale while the stored pixels are only about the size of
        // the box. Colour() is likewise asked in scan coordinates, so x = 100 falls in the light
        // half and 1500 in the dark one; the loose limits allow for JPEG loss and scaling.
        EXPECT_EQ(cover.Width(), 1601);
        EXPECT_LE(cover.StoredWidth(), kCoverWidth + 2);
        EXPECT_LE(cover.StoredHeight(), kCoverHeight + 2);
        EXPECT_GE(cover.StoredWidth(), kCoverWidth);
        EXPECT_GT(f.Colour(k, 100, 1200) & 0xFF, 0xC0u);
        EXPECT_LT(f.Colour(k, 1500, 1200) & 0xFF, 0x40u);
    }
}

// The loader behind the shelf: a book's covers reach the page table and
// the surfaces only through Finish, and only those of the book started
// last; a scan still being decoded when another book is started is given
// up, and its pictures never show.
TEST_F(CoversTest, OnlyTheBookStartedLastReachesTheSurfaces) {
    using namespace std::chrono_literals;
    // A large scan, so that its decode is likely to be still going when the next book is started.
    f.tree.File("pages/scan.jpg", testing::MakeScannedPageJpeg(2400, 3400, 1));
    const std::string scan = f.Book("scan.folvR", {Line(0, 0, 2400, 3400, "d:\\pages\\scan.jpg")});
    const std::string held =
        f.Book("held.folvR", {Line(0, 0, 60, 80, f.Picture("held.bmp", 60, 80, 0x123456, 0x123456))});
    const std::string last =
        f.Book("last.folvR", {Line(0, 0, 50, 70, f.Picture("last.bmp", 50, 70, 0xFF0000, 0xFF0000)),
                              Line(0, 0, 50, 70, "d:\\pages\\gone.bmp")});
    // Optional so that the loader can be destroyed in mid-test and the surfaces looked at
    // afterwards.
    std::optional<TCoverLoader> loader;
    loader.emplace(TForm1TestAccess::Screen(f.form), TForm1TestAccess::Book(f.form));
    EXPECT_FALSE(loader->Coming());
    // A wait of 0ms only polls: nullopt means there is nothing to hand over. The 10s used below is
    // an upper limit for the decode.
    EXPECT_EQ(loader->Finish(0ms), std::nullopt);
    EXPECT_EQ(loader->Start(held), std::nullopt);
    ASSERT_EQ(loader->Finish(10s), (TCoverMissing{0, -1}));

    EXPECT_EQ(loader->Start(scan), std::nullopt);
    EXPECT_TRUE(loader->Coming());
    // Starting a book leaves the previous covers in place; held's row and colour stay until a
    // later Finish replaces them.
    EXPECT_EQ(f.Row(0), (TRect{0, 0, 60, 80}));
    EXPECT_EQ(f.Colour(0, 30, 40), 0x123456u);

    // Started without finishing the scan, so the next result must be last's: its first picture
    // loads and its second, gone.bmp, is missing.
    EXPECT_EQ(loader->Start(last), std::nullopt);
    EXPECT_EQ(loader->Finish(10s), (TCoverMissing{0, -1}));
    EXPECT_FALSE(loader->Coming());
    EXPECT_EQ(f.Row(0), (TRect{0, 0, 50, 70}));
    EXPECT_EQ(f.Colour(0, 25, 35), 0xFF0000u);
    EXPECT_FALSE(f.Filled(1));
    // A result is handed over once; asking again gives nullopt.
    EXPECT_EQ(loader->Finish(0ms), std::nullopt);
    // Letting go of the loader waits for the scan's decode; what it made
    // goes nowhere.
    loader.reset();
    EXPECT_EQ(f.Row(0), (TRect{0, 0, 50, 70}));
    EXPECT_EQ(f.Colour(0, 25, 35), 0xFF0000u);
}

}  // namespace
}  // namespace folivo
