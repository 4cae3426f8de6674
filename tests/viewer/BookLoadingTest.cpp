#include <gtest/gtest.h>

#include "BookFixture.h"
#include "FormRun.h"
#include "core/book/PageEntry.h"
#include "viewer/screens/BookLoading.h"

namespace folivo {
namespace {

using testing::BookFixture;
using testing::FormRun;
using testing::ScopedDriveMap;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00, kGrey = 0x808080;

std::string Entry(int l, int t, int r, int b, const std::string& path) { return FormatEntryLine({l, t, r, b, path}); }

TEST(LoadBook, RightReadingBooksTakeConsecutiveSlotsSplittingSpreads) {
    BookFixture f;
    std::string e1 = f.Picture("e1.bmp", 40, 60, kRed, kRed);
    std::string e2 = f.Picture("e2.bmp", 80, 60, kGreen, kBlue, 40);
    std::string e3 = f.Picture("e3.bmp", 40, 60, kYellow, kYellow);
    f.Load(f.Book("book.folvR", {Entry(0, 0, 40, 60, e1), Entry(40, 0, 80, 60, e2), Entry(0, 0, 40, 60, e3)}));
    EXPECT_EQ(f.form.CurrentBook().LastPage, 3);
    EXPECT_EQ(f.Row(0), (TRect{0, 0, 40, 60}));
    EXPECT_EQ(f.Row(1), (TRect{0, 0, 40, 60}));
    EXPECT_EQ(f.Row(2), (TRect{40, 0, 80, 60}));
    EXPECT_EQ(f.Row(3), (TRect{0, 0, 40, 60}));
    EXPECT_EQ(f.Colour(0, 5, 5), kRed);
    EXPECT_EQ(f.Colour(1, 5, 5), kGreen);
    EXPECT_EQ(f.Colour(2, 45, 5), kBlue);
    EXPECT_EQ(f.Colour(3, 5, 5), kYellow);
    EXPECT_EQ(f.loaded.Next(), TScreenMode::Reading);
    EXPECT_EQ(f.loaded.PageShown, true);
    EXPECT_EQ(f.form.CurrentBook().ReadingDirection, TReadingDirection::RightReading);
    EXPECT_FALSE(f.form.BookFileOpen());
    EXPECT_TRUE(f.Messages().empty());
}

// Left-reading books pair their entries; the earlier page of a pair stands
// in the odd slot, on the right.
TEST(LoadBook, LeftReadingBooksPairEntriesRightToLeft) {
    struct Case {
        const char* what;
        std::vector<char> entries;  // 's' single page, 'S' spread
        int lastPage;
        // Expected colour in each slot: the entry's number (1-based) for a
        // single or the left half of a spread, negative for the right half of
        // a spread, 0 for an empty slot.
        std::vector<int> slots;
    } cases[] = {
        {"two singles", {'s', 's'}, 1, {2, 1}},
        {"two spreads", {'S', 'S'}, 3, {1, -1, 2, -2}},
        {"three singles", {'s', 's', 's'}, 2, {2, 1, 0, 3}},
        {"a single spread", {'S'}, 0, {1, -1}},
        {"a single page", {'s'}, 0, {0, 1}},
        {"a spread paired with a single is one page", {'S', 's'}, 1, {2, -1}},
    };
    const uint32_t lefts[] = {0, kRed, kGreen, kYellow}, rights[] = {0, kBlue, kGrey, 0x123456};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookFixture f;
        std::vector<std::string> rows;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            int k = static_cast<int>(i) + 1;
            if (c.entries[i] == 'S') {
                std::string p = f.Picture("p" + std::to_string(k) + ".bmp", 80, 60, lefts[k], rights[k], 40);
                rows.push_back(Entry(40, 0, 80, 60, p));
            } else {
                std::string p = f.Picture("p" + std::to_string(k) + ".bmp", 40, 60, lefts[k], lefts[k]);
                rows.push_back(Entry(0, 0, 40, 60, p));
            }
        }
        f.Load(f.Book("STORY.FOLVL", rows));
        EXPECT_EQ(f.form.CurrentBook().ReadingDirection, TReadingDirection::LeftReading);
        EXPECT_EQ(f.form.CurrentBook().LastPage, c.lastPage);
        for (std::size_t slot = 0; slot < c.slots.size(); ++slot) {
            SCOPED_TRACE(slot);
            const int k = c.slots[slot];
            if (k == 0) {
                EXPECT_FALSE(f.Filled(static_cast<int>(slot)));
            } else {
                const TRect r = f.Row(static_cast<int>(slot));
                EXPECT_EQ(f.Colour(static_cast<int>(slot), r.Right - 1, r.Top + 1), k > 0 ? lefts[k] : rights[-k]);
            }
        }
    }
}

TEST(LoadBook, AMissingFirstImageIsSaidOnceAndTheNextEntryStartsThePair) {
    BookFixture f;
    std::string e2 = f.Picture("e2.bmp", 40, 60, kGreen, kGreen);
    std::string e3 = f.Picture("e3.bmp", 40, 60, kBlue, kBlue);
    f.Load(f.Book("b.folvL",
                  {Entry(0, 0, 40, 60, "d:\\pages\\gone.bmp"), Entry(0, 0, 40, 60, e2), Entry(0, 0, 40, 60, e3)}));
    EXPECT_EQ(f.Messages(), (std::vector<std::string>{"d:\\pages\\gone.bmpが見つかりません スキップします！"}));
    EXPECT_EQ(f.form.CurrentBook().LastPage, 1);
    EXPECT_EQ(f.Colour(1, 5, 5), kGreen);
    EXPECT_EQ(f.Colour(0, 5, 5), kBlue);
}

TEST(LoadBook, AMissingImageInARightReadingBookTakesNoSlot) {
    BookFixture f;
    std::string e2 = f.Picture("e2.bmp", 40, 60, kGreen, kGreen);
    f.Load(f.Book("b.folvx", {Entry(0, 0, 40, 60, "d:\\pages\\gone.bmp"), Entry(40, 0, 80, 60, "d:\\g2.bmp"),
                              Entry(0, 0, 40, 60, e2)}));
    EXPECT_EQ(f.form.CurrentBook().ReadingDirection, TReadingDirection::RightReading);
    EXPECT_EQ(f.Messages().size(), 2u);
    for (const HeadlessPlatform::Dialog& d : f.machine.Dialogs()) EXPECT_EQ(d.caption, "Folivo");
    EXPECT_EQ(f.form.CurrentBook().LastPage, 0);
    EXPECT_EQ(f.Colour(0, 5, 5), kGreen);
}

TEST(LoadBook, AGenericBookNeverSplits) {
    BookFixture f;
    std::string p = f.Picture("s.bmp", 1280, 900, kRed, kBlue, 640);
    f.Load(f.Book("b.folv", {Entry(640, 0, 1280, 900, p)}));
    EXPECT_EQ(f.form.CurrentBook().LastPage, 0);
    EXPECT_EQ(f.Row(0), (TRect{640, 0, 1280, 900}));
    // Loaded from the whole image: the left half is there too.
    EXPECT_EQ(f.Colour(0, 10, 10), kRed);
    EXPECT_EQ(f.Colour(0, 1000, 10), kBlue);
}

const char* const kNoPage = "表示できるページがありません。タイトルに戻ります";

// A book with nothing to show is not read: the title screen goes on and
// says why, whichever way the book reads.
TEST(LoadBook, ABookThatPlacesNoPageStaysOnTheTitleAndSaysSo) {
    const struct {
        const char* what;
        const char* name;
        std::vector<std::string> rows;
        std::size_t messages;  // all told, the last one saying no page could be shown
    } cases[] = {
        {"an empty right-reading book", "empty.folvR", {}, 1},
        {"an empty left-reading book", "empty.folvL", {}, 1},
        {"only blank lines", "blank.folvL", {"", "  "}, 1},
        {"every image missing, right-reading",
         "gone.folvR",
         {Entry(0, 0, 40, 60, "d:\\gone1.bmp"), Entry(20, 0, 40, 60, "d:\\gone2.bmp")},
         3},
        {"every image missing, generic", "gone.folv", {Entry(0, 0, 40, 60, "d:\\gone1.bmp")}, 2},
        {"every image missing, left-reading",
         "gone.folvL",
         {Entry(0, 0, 40, 60, "d:\\gone1.bmp"), Entry(20, 0, 40, 60, "d:\\gone2.bmp")},
         3},
        // The first image exists, so it is held; its partner is told missing
        // and left out, and it cannot be decoded.
        {"an undecodable image and a missing partner, left-reading",
         "bad.folvL",
         {Entry(0, 0, 40, 60, "d:\\pages\\bad.jpg"), Entry(0, 0, 40, 60, "d:\\gone.bmp")},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BookFixture f;
        f.tree.File("pages/bad.jpg", "\xFF\xD8\xFF not really");
        f.Load(f.Book(c.name, c.rows));
        EXPECT_EQ(f.loaded.Next(), TScreenMode::Title);
        EXPECT_FALSE(f.loaded.PageShown);
        ASSERT_EQ(f.machine.Dialogs().size(), c.messages);
        EXPECT_EQ(f.machine.Dialogs().back().text, kNoPage);
        EXPECT_EQ(f.machine.Dialogs().back().caption, "Folivo");
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(f.Filled(i)) << i;
    }
}

// After such a book the title screen still only switches the display: it
// does not fall into reading a book that is not there.
TEST(LoadBook, AResolutionSwitchAfterABookWithNoPageStaysOnTheTitle) {
    FormRun run;
    DriveMap map;
    map.Set('D', run.tree.Root());
    ScopedDriveMap drives(std::move(map));
    const std::filesystem::path book = run.tree.File("empty.folvR", "");
    run.machine.AnswerOpenFile(book.string());
    run.Click(320 - 40, 240 + 215, 1);  // LOAD
    run.Click(320 - 20, 240 - 58, 5);   // 800 : 600
    run.Escape(12);
    int wideFrames = 0;
    run.machine.OnPresent([&](const Surface& frame, int) { wideFrames += frame.Width() == 800; });
    EXPECT_EQ(run.Run(), 0);
    EXPECT_GT(wideFrames, 0);
    EXPECT_EQ(run.form.CurrentScreenMode(), TScreenMode::Title);
    ASSERT_FALSE(run.machine.Dialogs().empty());
    EXPECT_EQ(run.machine.Dialogs().back().text, kNoPage);
}

TEST(LoadBook, ABookThatCannotBeOpenedIsSaidAndChangesNothing) {
    BookFixture f;
    TForm1TestAccess::Book(f.form).ReadingDirection = TReadingDirection::None;
    f.Load("d:\\nowhere.folvL");
    EXPECT_EQ(f.Messages(), (std::vector<std::string>{"ロ－ドに失敗! 指定された場所にファイルがありません"}));
    EXPECT_EQ(f.loaded.Next(), TScreenMode::Title);
    EXPECT_EQ(f.form.CurrentBook().ReadingDirection, TReadingDirection::None);
    // The message stands over the title page, not over a black window.
    EXPECT_EQ(f.machine.Presents(), 1);
    int lit = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) lit += (f.machine.LastFrame().At(x, y) & 0xFFFFFF) != 0;
    EXPECT_GT(lit, 640 * 480 / 4) << "the title page";
}

TEST(LoadBook, MalformedLinesAreSkippedAndCountedOnce) {
    BookFixture f;
    std::string p = f.Picture("p.bmp", 40, 60, kRed, kRed);
    f.Load(f.Book("b.folvR", {Entry(0, 0, 40, 60, p), "0,0 ,40,60," + p, "", "junk", Entry(0, 0, 40, 60, p)}));
    EXPECT_EQ(f.form.CurrentBook().LastPage, 1);
    ASSERT_EQ(f.Messages().size(), 1u);
    // The blank line is not one of them.
    EXPECT_NE(f.Messages()[0].find("2 行あり"), std::string::npos) << f.Messages()[0];
    EXPECT_NE(f.Messages()[0].find("2 行目"), std::string::npos) << f.Messages()[0];
}

TEST(LoadBook, BlankLinesAreSkippedSilently) {
    BookFixture f;
    std::string p = f.Picture("p.bmp", 40, 60, kRed, kRed);
    // The last empty row leaves the file ending in an extra CR LF.
    f.Load(f.Book("b.folvR", {"", Entry(0, 0, 40, 60, p), " \t ", Entry(0, 0, 40, 60, p), ""}));
    EXPECT_EQ(f.form.CurrentBook().LastPage, 1);
    EXPECT_TRUE(f.Messages().empty());
    EXPECT_EQ(f.loaded.Next(), TScreenMode::Reading);
}

// A rectangle no page surface can have is treated like an image that cannot
// be decoded: its slot stays empty, it is said once, and the load goes on.
TEST(LoadBook, AnImpossibleRectangleLeavesItsSlotEmptyAndTheLoadGoesOn) {
    const struct {
        TPageEntry rect;
        bool leftHalfShows;  // of a right-reading book's spread, whose left page can be made
    } cases[] = {
        {{{0, 0, -1, 60}, ""}, false},           // no width
        {{{0, 0, 40, -5}, ""}, false},           // no height
        {{{0, 0, 32768, 60}, ""}, false},        // wider than any picture
        {{{0, 0, 40, 32768}, ""}, false},        // higher than any picture
        {{{0, 0, 20000, 20000}, ""}, false},     // more pixels than any picture
        {{{20, 0, 40000, 60}, ""}, true},        // a spread whose right page is too wide
        {{{20, 0, 40, 2147483647}, ""}, false},  // a spread too high for either page
    };
    for (const char* name : {"b.folvR", "b.folvL"}) {
        for (const auto& c : cases) {
            TPageEntry bad = c.rect;
            SCOPED_TRACE(::testing::Message() << name << " " << FormatEntryLine(bad));
            BookFixture f;
            std::string good = f.Picture("good.bmp", 40, 60, kRed, kRed);
            bad.Path = f.Picture("bad.bmp", 40, 60, kGreen, kGreen);
            EXPECT_NO_THROW(f.Load(f.Book(name, {Entry(0, 0, 40, 60, good), FormatEntryLine(bad)})));
            EXPECT_FALSE(f.machine.EndStatus());
            ASSERT_EQ(f.Messages().size(), 1u);
            EXPECT_NE(f.Messages()[0].find("d:\\pages\\bad.bmp"), std::string::npos) << f.Messages()[0];
            EXPECT_EQ(f.Messages()[0].find("読み込み失敗"), std::string::npos) << f.Messages()[0];
            EXPECT_EQ(f.loaded.Next(), TScreenMode::Reading);
            // The good page is there; no slot holds the impossible page.
            int red = 0, green = 0;
            for (int i = 0; i < 4; ++i) {
                red += f.Colour(i, 5, 5) == kRed;
                green += f.Colour(i, 5, 5) == kGreen;
            }
            EXPECT_EQ(red, 1);
            EXPECT_EQ(green, c.leftHalfShows && std::string(name) == "b.folvR" ? 1 : 0);
        }
    }
}

// A load starts from an empty page table and no page surfaces: a slot the
// new book does not fill shows nothing, not the page that was there before
// (a cover of the bookshelf, or a page of the last book).
TEST(LoadBook, ALoadStartsWithNoPageOfTheBookBefore) {
    BookFixture f;
    std::string p = f.Picture("p.bmp", 40, 60, kRed, kRed);
    std::string q = f.Picture("q.bmp", 30, 50, kBlue, kBlue);
    f.Load(f.Book("a.folvR", {Entry(0, 0, 40, 60, p), Entry(0, 0, 40, 60, p), Entry(0, 0, 40, 60, p)}));
    ASSERT_TRUE(f.Filled(0) && f.Filled(2));
    // A single page of a left-reading book stands in slot 1 alone.
    f.Load(f.Book("b.folvL", {Entry(0, 0, 30, 50, q)}));
    EXPECT_EQ(f.form.CurrentBook().LastPage, 0);
    EXPECT_EQ(f.Colour(1, 5, 5), kBlue);
    for (int i : {0, 2}) {
        EXPECT_FALSE(f.Filled(i)) << i;
        EXPECT_EQ(f.Row(i), TRect{}) << i;
    }
}

// The pages are laid out before any is decoded, so an image that cannot be
// decoded keeps its page, which shows nothing.
TEST(LoadBook, AnUndecodableImageIsReportedWithItsReasonAndItsPageStaysEmpty) {
    BookFixture f;
    f.tree.File("pages/bad.jpg", "\xFF\xD8\xFF not really");
    std::string good = f.Picture("good.bmp", 40, 60, kRed, kRed);
    f.Load(f.Book("b.folvR", {Entry(20, 0, 40, 60, "d:\\pages\\bad.jpg"), Entry(0, 0, 40, 60, good)}));
    EXPECT_EQ(f.loaded.Next(), TScreenMode::Reading);
    EXPECT_EQ(f.form.CurrentBook().LastPage, 2);
    EXPECT_FALSE(f.Filled(0));
    EXPECT_FALSE(f.Filled(1));
    EXPECT_EQ(f.Colour(2, 5, 5), kRed);
    ASSERT_EQ(f.Messages().size(), 1u);
    EXPECT_NE(f.Messages()[0].find("d:\\pages\\bad.jpg"), std::string::npos);
    EXPECT_NE(f.Messages()[0].find("JPEG"), std::string::npos);
}

TEST(LoadBook, ABookPastFiveHundredPagesLoadsTheFirstFiveHundredAndSaysSo) {
    BookFixture f;
    std::string p = f.Picture("p.bmp", 4, 4, kRed, kRed);
    std::vector<std::string> rows(499, Entry(0, 0, 4, 4, p));
    rows.push_back(Entry(2, 0, 4, 4, p));  // a spread needing slots 499 and 500
    rows.push_back(Entry(0, 0, 4, 4, p));
    rows.push_back(Entry(0, 0, 4, 4, p));
    f.Load(f.Book("big.folvR", rows));
    EXPECT_EQ(f.form.CurrentBook().LastPage, 498);
    EXPECT_FALSE(f.Filled(499));
    ASSERT_EQ(f.Messages().size(), 1u);
    EXPECT_NE(f.Messages()[0].find("3 項目"), std::string::npos) << f.Messages()[0];

    BookFixture left;
    std::string q = left.Picture("q.bmp", 4, 4, kRed, kRed);
    left.Load(left.Book("big.folvL", std::vector<std::string>(503, Entry(0, 0, 4, 4, q))));
    EXPECT_EQ(left.form.CurrentBook().LastPage, 499);
    EXPECT_TRUE(left.Filled(499));
    EXPECT_NE(left.Messages().at(0).find("3 項目"), std::string::npos) << left.Messages()[0];
}

// Escape while the book is laid out, before any page is decoded.
TEST(LoadBook, EscapeDuringALoadSavesAndEnds) {
    BookFixture f;
    std::string p = f.Picture("p.bmp", 4, 4, kRed, kRed);
    std::string book = f.Book("big.folvR", std::vector<std::string>(400, Entry(0, 0, 4, 4, p)));
    f.machine.AtFrame(f.machine.Presents(), HeadlessPlatform::Input::Press(Key::Escape));
    EXPECT_THROW(f.Load(book), ProcessEnded);
    EXPECT_EQ(f.machine.EndStatus(), 0);
    // Only "NOW SETTING", shown as the book is laid out.
    EXPECT_EQ(f.machine.Presents(), 1);
    EXPECT_FALSE(f.form.BookFileOpen());
    EXPECT_FALSE(f.AnyPending());
    EXPECT_TRUE(std::filesystem::exists(f.form.HostProgramFolder() / "Folivo.ini"));
}

}  // namespace
}  // namespace folivo
