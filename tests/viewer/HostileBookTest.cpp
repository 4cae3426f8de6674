// Hostile and big inputs to the viewer: book files that are no books, books
// and groups far past the viewer's slots, pages that declare huge pictures
// or vanish, names full of second bytes 0x5C. Each load ends with a clear
// message or a sound book, and the viewer goes on: a good book loads after.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BookFixture.h"
#include "HostilePictures.h"
#include "core/book/PageEntry.h"
#include "core/fs/WinFiles.h"
#include "core/plugin/SusiePlugIn.h"
#include "viewer/library/GroupLists.h"

namespace folivo {
namespace {

using testing::BookFixture;
using testing::Sjis;

constexpr std::uint32_t kRed = 0xFF0000;

std::string Entry(int l, int t, int r, int b, const std::string& path) { return FormatEntryLine({l, t, r, b, path}); }

// Whether a message from the `from`-th on holds `part`.
bool Contains(const std::vector<std::string>& messages, const std::string& part, std::size_t from = 0) {
    for (std::size_t i = from; i < messages.size(); ++i)
        if (messages[i].find(part) != std::string::npos) return true;
    return false;
}

class HostileBook : public ::testing::Test {
protected:
    HostileBook() {
        std::filesystem::copy(FOLIVO_PLUGIN_DIR, f.tree.Folder("Plug-in"));
        f.form.PlugIns().LoadPlugIns("d:\\Plug-in\\*.spi");
    }

    // After whatever came before, the viewer still reads a good book.
    void ExpectAGoodBookStillLoads() {
        const std::string page = f.Picture("good.bmp", 40, 60, kRed, kRed);
        f.Load(f.Book("good.folvR", {Entry(0, 0, 40, 60, page)}));
        EXPECT_TRUE(f.loaded.Loaded);
        EXPECT_EQ(f.Colour(0, 5, 5), kRed);
    }

    BookFixture f;
};

TEST_F(HostileBook, FilesThatAreNoBooksAreToldAndLeaveTheTitleScreen) {
    std::mt19937 random(18);
    std::string garbage(1 << 16, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"one-line.folvR", std::string(10 << 20, 'a')},
        {"one-line-entry.folvL", "0,0,10,10,d:\\" + std::string(10 << 20, 'p')},
        {"garbage.folvR", garbage},
        {"garbage.folvL", garbage},
        {"garbage.folv", garbage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = f.Messages().size();
        f.tree.File(c.name, c.bytes);
        f.Load(std::string("d:\\") + c.name);
        EXPECT_FALSE(f.loaded.Loaded);
        EXPECT_FALSE(f.form.BookFileOpen());
        EXPECT_TRUE(Contains(f.Messages(), "表示できるページがありません。タイトルに戻ります", before));
        EXPECT_TRUE(Contains(f.Messages(), "読めない行が", before));
    }
    ExpectAGoodBookStillLoads();
}

TEST_F(HostileBook, FiveThousandEntriesFillTheSlotsAndTheRestAreCounted) {
    const std::string page = f.Picture("p.bmp", 8, 8, kRed, kRed);
    f.Load(f.Book("long.folvR", std::vector<std::string>(5000, Entry(0, 0, 8, 8, page))));
    EXPECT_TRUE(f.loaded.Loaded);
    EXPECT_EQ(f.form.CurrentBook().LastPage, TDrawScreen::kPageSlots - 1);
    EXPECT_EQ(f.Colour(TDrawScreen::kPageSlots - 1, 1, 1), kRed);
    EXPECT_TRUE(Contains(f.Messages(), "ページを超えた 4500 項目は読み込みませんでした"));
}

// Pages that declare pictures far larger than their data are told, page by
// page, their own pages stay empty, and the pages around them are read.
TEST_F(HostileBook, PagesDeclaringHugePicturesAreToldAndLeftEmpty) {
    using namespace testing;
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } pages[] = {
        {"rle.bmp", RleBmpHuge(16384), "画像の大きさに比べてデータが足りません"},
        {"claims.jpg", JpegClaiming(16384, 16384), "画像の大きさに比べてデータが足りません"},
        {"claims.jpeg", JpegClaiming(16384, 16384), "ファイルが壊れています"},
        {"interlaced.png", PngHeaderWithTinyData(16384, 16384, true), "ファイルが壊れています"},
        {"huge.png", PngHeaderWithTinyData(30000, 30000, false), "画像が大きすぎます"},
    };
    const std::string good = f.Picture("good.bmp", 40, 60, kRed, kRed);
    std::vector<std::string> rows{Entry(0, 0, 40, 60, good)};
    for (const auto& p : pages) {
        f.tree.File(std::string("pages/") + p.name, p.bytes);
        rows.push_back(Entry(0, 0, 40, 60, std::string("d:\\pages\\") + p.name));
    }
    rows.push_back(Entry(0, 0, 40, 60, good));
    f.Load(f.Book("hostile.folvR", rows));

    EXPECT_TRUE(f.loaded.Loaded);
    EXPECT_EQ(f.form.CurrentBook().LastPage, 6);
    EXPECT_EQ(f.Colour(0, 5, 5), kRed);
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(f.form.Screen().PageSurface[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(f.Colour(6, 5, 5), kRed);
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE(Contains(f.Messages(), std::string("d:\\pages\\") + p.name + ": "));
        EXPECT_TRUE(Contains(f.Messages(), p.reason));
    }
}

// A GIF whose screen dwarfs its one frame is read as that frame.
TEST_F(HostileBook, AGifScreenFarLargerThanItsFrameIsReadAsTheFrame) {
    f.tree.File("pages/screen.gif", testing::GifHugeScreen(16384));
    f.Load(f.Book("gif.folvR", {Entry(0, 0, 1, 1, "d:\\pages\\screen.gif")}));
    EXPECT_TRUE(f.loaded.Loaded);
    EXPECT_TRUE(f.Filled(0));
    EXPECT_TRUE(f.Messages().empty());
}

// A book chosen on the shelf that is gone by the time it is opened, and a
// page that is gone by the time it is read.
TEST_F(HostileBook, ABookOrPageGoneBeforeItIsOpenedIsTold) {
    const std::string book = f.Book("gone.folvR", {Entry(0, 0, 40, 60, f.Picture("p.bmp", 40, 60, kRed, kRed))});
    std::filesystem::remove(f.tree.Root() / "gone.folvR");
    f.Load(book);
    EXPECT_FALSE(f.loaded.Loaded);
    EXPECT_TRUE(Contains(f.Messages(), "ロ－ドに失敗! 指定された場所にファイルがありません"));

    const std::string page = f.Picture("gone.bmp", 40, 60, kRed, kRed);
    const std::string kept = f.Picture("kept.bmp", 40, 60, kRed, kRed);
    const std::string pages = f.Book("pages.folvR", {Entry(0, 0, 40, 60, page), Entry(0, 0, 40, 60, kept)});
    std::filesystem::remove(f.tree.Root() / "pages/gone.bmp");
    f.Load(pages);
    EXPECT_TRUE(f.loaded.Loaded);
    EXPECT_EQ(f.form.CurrentBook().LastPage, 0);
    EXPECT_TRUE(Contains(f.Messages(), "d:\\pages\\gone.bmpが見つかりません スキップします！"));
}

// Folders and books named with characters whose second byte is 0x5C, the
// byte of "\": the book is read by its extension and every page is found.
TEST_F(HostileBook, NamesWithSecondBytes0x5CAreReadWhole) {
    const char* const names[] = {"表", "ソ", "能", "十", "申", "貼", "予", "構", "暴", "欺"};
    std::vector<std::string> rows;
    for (const char* name : names) {
        const std::string folder = std::string("pages/") + name + "/" + name;
        f.tree.File(folder + "/" + name + ".bmp", testing::MakeBmp24(4, 4, [](int, int) { return kRed; }));
        rows.push_back(Entry(0, 0, 4, 4, Sjis(std::string("d:\\pages\\") + name + "\\" + name + "\\" + name + ".bmp")));
    }
    f.Load(f.Book(Sjis("表紙ソ.folvL"), rows));
    EXPECT_TRUE(f.loaded.Loaded);
    EXPECT_EQ(f.form.CurrentBook().ReadingDirection, TReadingDirection::LeftReading);
    EXPECT_EQ(f.form.CurrentBook().LastPage, 9);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(f.Colour(i, 1, 1), kRed) << i;
    EXPECT_TRUE(f.Messages().empty());
}

// A group of 1,500 books and 2,000 group files below the program folder
// fill the bookshelf's 1,000 rows and count the rest.
TEST_F(HostileBook, ABigGroupAndManyGroupFilesFillTheShelfAndCountTheRest) {
    std::string group;
    for (int i = 0; i < 1500; ++i) group += "d:\\books\\b" + std::to_string(i) + ".folvR\r\n";
    for (int i = 0; i < 2000; ++i)
        f.tree.File("program/shelf" + std::to_string(i % 7) + "/g" + std::to_string(10000 + i) + ".gpa", group);
    Result<std::string> program = HostToWin(f.tree.Root() / "program");
    ASSERT_TRUE(program);

    TLibrary library;
    EXPECT_EQ(FindGroups(library, *program).LeftOut, 1000);
    EXPECT_EQ(library.GroupCount, TLibrary::kRows);
    const TGroupLoad load = LoadGroup(library, library.GroupFolders[999], library.GroupNames[999]);
    EXPECT_TRUE(load.Opened);
    EXPECT_EQ(load.Fill.LeftOut, 500);
    EXPECT_EQ(library.BookCount, TLibrary::kRows);
    EXPECT_EQ(library.BookPaths[999], "d:\\books\\b999.folvR");
    EXPECT_NE(GroupsLeftOutMessage(1000).find("1000"), std::string::npos);
}

}  // namespace
}  // namespace folivo
