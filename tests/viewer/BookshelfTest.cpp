#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BookFixture.h"
#include "FormRun.h"
#include "core/book/PageEntry.h"
#include "core/image/PixelMemory.h"
#include "viewer/screens/Bookshelf.h"
#include "viewer/screens/ShelfLayout.h"

namespace folivo {
namespace {

using testing::BookFixture;
using Input = HeadlessPlatform::Input;
namespace layout = shelf_layout;
namespace fs = std::filesystem;

constexpr int cx = 320, cy = 240;

// Where the pointer goes to act on a piece of the open shelf: the middle
// of its box.
struct Point {
    int x, y;
};
Point Middle(const TRect& r) { return {cx + (r.Left + r.Right) / 2, cy + (r.Top + r.Bottom) / 2}; }

// The bookshelf on its own, run on a form whose drive D: is a temporary
// tree holding the groups and books. Actions are run on the passes of the
// open lists (counted from 0); input they schedule reaches the next pass.
class ShelfRun {
public:
    ShelfRun() {
        TForm1TestAccess::Settings(f.form).PageSpeed = 1000;
        f.machine.SetPresentLimit(5000);
    }

    // A group file at the root of D: listing these books.
    void Group(const std::string& name, const std::vector<std::string>& books) {
        std::string text;
        for (const std::string& book : books) text += book + "\r\n";
        f.tree.File(name, text);
    }
    // A book whose single page is a picture of one colour.
    std::string Book(const std::string& name, std::uint32_t colour) {
        const std::string page = f.Picture(name + ".bmp", 40, 60, colour, colour);
        return f.Book(name + ".folvR", {FormatEntryLine({0, 0, 40, 60, page})});
    }

    void AtListPass(int pass, std::function<void()> action) { actions_[pass].push_back(std::move(action)); }
    void Move(int pass, Point p) {
        AtListPass(pass, [this, p] { Now(Input::Move(p.x, p.y)); });
    }
    void Press(int pass, MouseButton button, Point p) {
        AtListPass(pass, [this, button, p] {
            Now(Input::Move(p.x, p.y));
            Now(Input::Down(button, p.x, p.y));
        });
    }
    void Release(int pass, MouseButton button, Point p) {
        AtListPass(pass, [this, button, p] { Now(Input::Up(button, p.x, p.y)); });
    }
    void Click(int pass, MouseButton button, Point p) {
        Press(pass, button, p);
        Release(pass + 1, button, p);
    }

    // Runs the shelf until it returns; frames of the lists are kept.
    void Run() {
        f.machine.OnPresent([this](const Surface& frame, int index) {
            present_ = index;
            phases.push_back(f.form.ShelfState().ShelfPhase);
            if (everyPresent) everyPresent(f.form.ShelfState().ShelfPhase);
            if (f.form.ShelfState().ShelfPhase != TShelfPhase::ListsOpen) return;
            listFrames.push_back(frame);
            const int pass = listPasses++;
            for (auto& action : actions_[pass]) action();
        });
        chosenBook = Bookshelf(TForm1TestAccess::Services(f.form), Parts(), TForm1TestAccess::Book(f.form));
    }
    TBookshelfParts Parts() {
        TBookshelfParts parts = TForm1TestAccess::TitleParts(f.form).shelf;
        parts.programFolder = &programFolder_;
        parts.places = places;
        return parts;
    }
    void Now(const Input& input) { f.machine.AtFrame(present_ + 1, input); }

    TBookshelfState& State() { return TForm1TestAccess::Shelf(f.form); }
    bool SawPhase(TShelfPhase phase) const { return std::find(phases.begin(), phases.end(), phase) != phases.end(); }

    // The book just pointed at or chosen: its row is the selected one.
    std::string SelectedBook() {
        const TBookshelfState& st = f.form.ShelfState();
        return f.form.ShelfLibrary().BookPaths[static_cast<std::size_t>(st.SelectedBookRow + st.BookScroll)];
    }

    BookFixture f;
    std::optional<std::string> chosenBook;
    std::vector<Surface> listFrames;
    std::vector<TShelfPhase> phases;
    int listPasses = 0;
    std::function<void(TShelfPhase phase)> everyPresent;
    const ReadingPlaces* places = nullptr;

private:
    std::map<int, std::vector<std::function<void()>>> actions_;
    std::filesystem::path programFolder_ = f.tree.Folder("program");
    int present_ = 0;
};

// How many pixels of a rectangle of the frame are yellow (the colour of
// the selected and the pointed-at rows) or match a test.
int Count(const Surface& frame, const TRect& r, const std::function<bool(std::uint32_t)>& test) {
    int n = 0;
    for (int y = cy + r.Top; y < cy + r.Bottom; ++y)
        for (int x = cx + r.Left; x < cx + r.Right; ++x) n += test(frame.At(x, y) & 0xFFFFFF);
    return n;
}
bool Yellow(std::uint32_t p) { return (p >> 16) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) < 0x60; }
bool Red(std::uint32_t p) { return (p >> 16) > 0xB0 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60; }

std::vector<std::string> Names(const char* stem, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("d:\\" + std::string(stem) + std::to_string(i) + ".folvR");
    return names;
}

TEST(Bookshelf, HoveringABookLoadsItsCoversOnce) {
    ShelfRun run;
    const std::string a = run.Book("a", 0xFF0000), b = run.Book("b", 0x00FF00);
    run.Group("g.gpa", {a, b});
    const Point rowB = Middle(layout::BookRowBox(1)), rowA = Middle(layout::BookRowBox(0));
    TCoverMissing afterHover{}, afterRemoval{}, afterReturn{};
    run.Move(1, rowB);
    run.AtListPass(3, [&] {
        afterHover = run.State().CoverMissing;
        // Were the covers loaded again, they would now be missing.
        std::filesystem::remove(run.f.tree.Root() / "pages" / "b.bmp");
    });
    run.AtListPass(8, [&] { afterRemoval = run.State().CoverMissing; });
    run.Move(8, rowA);
    run.Move(10, rowB);
    run.AtListPass(12, [&] { afterReturn = run.State().CoverMissing; });
    run.Click(13, MouseButton::Right, {cx + 100, cy + 230});
    run.Run();
    EXPECT_EQ(afterHover, (TCoverMissing{0, -1}));
    EXPECT_EQ(afterRemoval, (TCoverMissing{0, -1}));
    EXPECT_EQ(afterReturn, (TCoverMissing{-1, -1}));
    EXPECT_EQ(run.SelectedBook(), b);
}

// Covers are decoded while the shelf goes on, those of the books in view
// ahead: a pass that points at a book shows its covers when they were
// decoded ahead, else nothing, and the next one its covers. A pointer
// running down the rows never shows the covers of a book it has left; a
// cover that fails still says "not found".
TEST(Bookshelf, CoversFollowAPointerRunningDownTheRowsAndNeverShowABookItLeft) {
    ShelfRun run;
    const std::uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    std::vector<std::string> books;
    for (int i = 0; i < 6; ++i) books.push_back(run.Book("b" + std::to_string(i), colours[i]));
    run.f.tree.File("pages/broken.bmp", "not a picture at all");
    books.push_back(run.f.Book("broken.folvR", {FormatEntryLine({0, 0, 40, 60, "d:\\pages\\broken.bmp"})}));
    run.Group("g.gpa", books);
    // One row a pass from pass 2 to pass 7, resting on the sixth book; on
    // pass 10 over the broken one.
    for (int i = 0; i < 6; ++i) run.Move(1 + i, Middle(layout::BookRowBox(i)));
    run.Move(9, Middle(layout::BookRowBox(6)));
    std::vector<TCoverMissing> missing;
    run.everyPresent = [&](TShelfPhase phase) {
        if (phase == TShelfPhase::ListsOpen) missing.push_back(run.State().CoverMissing);
    };
    run.Click(12, MouseButton::Right, {cx + 100, cy + 230});
    run.Run();
    ASSERT_GE(run.listFrames.size(), 12u);

    constexpr std::uint32_t kNothing = 0x000000;
    const TRect notFound{-290, 5, -200, 25};
    const TRect box = layout::kCoverBoxes[0];
    enum class Says { Nothing, NotFound, Either };
    struct Pass {
        int pass;
        std::uint32_t cover;
        bool mayBeComing;
        Says says;
    } passes[] = {
        {1, colours[0], false, Says::Nothing},  // the first book's covers, loaded at the end of the first pass
        {2, colours[0], true, Says::Nothing},  {3, colours[1], true, Says::Nothing},
        {4, colours[2], true, Says::Nothing},  {5, colours[3], true, Says::Nothing},
        {6, colours[4], true, Says::Nothing},  {7, colours[5], true, Says::Nothing},  // the pointer moves on every pass
        {8, colours[5], false, Says::Nothing}, {9, colours[5], false, Says::Nothing},  // it rests on the sixth book
        {10, kNothing, false, Says::Either},    // the broken book's cover is coming, or known not to load
        {11, kNothing, false, Says::NotFound},  // and could not be read
    };
    for (const Pass& p : passes) {
        SCOPED_TRACE(p.pass);
        const Surface& frame = run.listFrames[static_cast<std::size_t>(p.pass)];
        const std::uint32_t shown =
            frame.At(cx + (box.Left + box.Right) / 2, cy + (box.Top + box.Bottom) / 2) & 0xFFFFFF;
        if (p.mayBeComing && shown == kNothing) continue;
        EXPECT_EQ(shown, p.cover);
        // (A yellow cover would pass for the text.)
        if (p.says != Says::Either && shown == kNothing) {
            EXPECT_EQ(Count(frame, notFound, Yellow) > 0, p.says == Says::NotFound);
        }
    }
    EXPECT_EQ(missing[8], (TCoverMissing{0, -1}));
    EXPECT_EQ(missing[11], (TCoverMissing{-1, -1}));
    EXPECT_EQ(run.SelectedBook(), books[6]);
}

// A book pointed at again has its covers decoded already: they show on the
// pass that points at it, with no empty boxes before.
TEST(Bookshelf, ABookPointedAtAgainShowsItsCoversOnThatPass) {
    ShelfRun run;
    const std::string a = run.Book("a", 0xFF0000), b = run.Book("b", 0x00FF00);
    run.Group("g.gpa", {a, b});
    run.Move(1, Middle(layout::BookRowBox(1)));
    run.Move(4, Middle(layout::BookRowBox(0)));
    run.Move(7, Middle(layout::BookRowBox(1)));
    run.Click(9, MouseButton::Right, {cx + 100, cy + 230});
    run.Run();
    ASSERT_GE(run.listFrames.size(), 9u);
    const TRect box = layout::kCoverBoxes[0];
    auto shown = [&](int pass) {
        return run.listFrames[static_cast<std::size_t>(pass)].At(cx + (box.Left + box.Right) / 2,
                                                                 cy + (box.Top + box.Bottom) / 2) &
               0xFFFFFF;
    };
    EXPECT_EQ(shown(3), 0x00FF00u);  // at the latest the pass after pointing at it
    EXPECT_EQ(shown(6), 0xFF0000u);
    EXPECT_EQ(shown(8), 0x00FF00u);  // pointed at again on this pass
}

// The shelf closed while the scans of its rows are still being decoded
// ahead closes as any other: the decodes not begun are given up.
TEST(Bookshelf, ClosingWhileCoversAreDecodedAheadEndsCleanly) {
    ShelfRun run;
    run.f.tree.File("pages/scan.jpg", testing::MakeScannedPageJpeg(2400, 3400, 1));
    std::vector<std::string> books;
    for (int i = 0; i < 20; ++i)
        books.push_back(run.f.Book("scan" + std::to_string(i) + ".folvR",
                                   {FormatEntryLine({0, 0, 2400, 3400, "d:\\pages\\scan.jpg"})}));
    run.Group("g.gpa", books);
    run.Click(0, MouseButton::Right, {cx + 100, cy + 230});
    run.Run();
    EXPECT_EQ(run.listPasses, 2);
    EXPECT_EQ(run.State().ShelfPhase, TShelfPhase::CoverSlidesBack);
    EXPECT_EQ(run.State().CoverRow, TBookshelfState::kNoCoverRow);
}

TEST(Bookshelf, TheFirstPassShowsWhatIsHeldAndLoadsTheSelectedBooksCoversAtItsEnd) {
    ShelfRun run;
    const std::string spread = run.f.Picture("spread.bmp", 200, 100, 0xFF0000, 0x0000FF, 100);
    run.Group("g.gpa", {run.f.Book("s.folvR", {FormatEntryLine({100, 0, 200, 100, spread})})});
    run.State().CoverMissing = {-1, -1};
    run.Click(2, MouseButton::Right, {cx + 100, cy + 230});
    run.Run();
    ASSERT_GE(run.listFrames.size(), 2u);
    auto colourIn = [](const Surface& frame, int k) {
        const TRect box = layout::kCoverBoxes[k];
        return frame.At(cx + (box.Left + box.Right) / 2, cy + (box.Top + box.Bottom) / 2) & 0xFFFFFF;
    };
    EXPECT_NE(colourIn(run.listFrames[0], 0), 0xFF0000u);
    EXPECT_EQ(colourIn(run.listFrames[1], 0), 0xFF0000u);
    EXPECT_EQ(colourIn(run.listFrames[1], 1), 0x0000FFu);
}

TEST(Bookshelf, TheBookListScrollsOnlyPastTwentyBooksAndTheGroupListPastNine) {
    struct Case {
        int books, groups, bookScroll, groupScroll;
    } cases[] = {{20, 9, 0, 0}, {21, 10, 1, 1}, {23, 12, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.books) + " books, " + std::to_string(c.groups) + " groups");
        ShelfRun run;
        for (int g = 0; g < c.groups; ++g) run.Group("g" + std::to_string(g) + ".gpa", Names("b", c.books));
        // Held down for six passes each.
        run.Press(1, MouseButton::Left, Middle(layout::kBookDown));
        run.Release(7, MouseButton::Left, Middle(layout::kBookDown));
        run.Press(8, MouseButton::Left, Middle(layout::kGroupDown));
        run.Release(14, MouseButton::Left, Middle(layout::kGroupDown));
        run.Click(16, MouseButton::Right, {cx + 100, cy + 230});
        run.Run();
        EXPECT_EQ(run.State().BookScroll, c.bookScroll);
        EXPECT_EQ(run.State().GroupScroll, c.groupScroll);
        EXPECT_EQ(run.State().SelectedBookRow, -c.bookScroll);
        EXPECT_EQ(run.State().SelectedGroupRow, -c.groupScroll);
    }
}

TEST(Bookshelf, ASelectionScrolledOffTheRowsHasNoHighlightAndNoMarker) {
    ShelfRun run;
    for (int g = 0; g < 10; ++g) run.Group("g" + std::to_string(g) + ".gpa", Names("b", 21));
    run.Click(1, MouseButton::Left, Middle(layout::kBookDown));
    run.Click(3, MouseButton::Left, Middle(layout::kGroupDown));
    run.Move(5, Middle(layout::kFontButton));
    run.Click(7, MouseButton::Right, {cx + 100, cy + 230});
    run.Run();
    ASSERT_GE(run.listFrames.size(), 7u);
    const TRect bookList{30, -210, 280, 210}, groupList{-290, -210, -50, -5}, markers{-290, -210, -262, -5};
    // Before: book 0 and group 0 are lit, the marker stands by group 0.
    EXPECT_GT(Count(run.listFrames[0], bookList, Yellow), 5);
    EXPECT_GT(Count(run.listFrames[0], groupList, Yellow), 5);
    EXPECT_GT(Count(run.listFrames[0], markers, Red), 50);
    // After one step of each list, nothing is.
    EXPECT_EQ(Count(run.listFrames[6], bookList, Yellow), 0);
    EXPECT_EQ(Count(run.listFrames[6], groupList, Yellow), 0);
    EXPECT_EQ(Count(run.listFrames[6], markers, Red), 0);
}

TEST(Bookshelf, ARightClickClosesTheListsExceptOverAGroupRowOrTheFontButton) {
    struct Case {
        const char* where;
        Point at;
        bool closes;
    } cases[] = {
        {"first group row", Middle(layout::GroupRowBox(0)), false},
        {"second group row", Middle(layout::GroupRowBox(1)), false},
        {"font button", Middle(layout::kFontButtonHit), false},
        {"book row", Middle(layout::BookRowBox(0)), true},
        {"covers", Middle(layout::kCoverBoxes[0]), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ShelfRun run;
        run.Group("a.gpa", {run.Book("x", 0x808080)});
        run.Group("b.gpa", {run.Book("y", 0x808080)});
        run.Click(2, MouseButton::Right, c.at);
        bool stillOpen = false;
        run.AtListPass(6, [&] { stillOpen = true; });
        run.Click(6, MouseButton::Right, {cx + 100, cy + 230});
        run.Run();
        EXPECT_EQ(stillOpen, !c.closes);
        EXPECT_EQ(run.State().ShelfPhase, TShelfPhase::CoverSlidesBack);
        EXPECT_EQ(run.chosenBook, std::nullopt);
    }
}

TEST(Bookshelf, ARightClickWhileTheCoverSlidesBackOpensTheShelfAgain) {
    ShelfRun run;
    TForm1TestAccess::Settings(run.f.form).PageSpeed = 20;
    run.Group("g.gpa", {run.Book("x", 0x808080)});
    const Point away{cx + 100, cy + 230};
    bool down = false, pressedInSlideBack = false;
    int listPass = 0;
    // Each press lasts one pass: on the second pass of the open lists, and
    // once on the first pass of the slide back.
    run.everyPresent = [&](TShelfPhase phase) {
        listPass = phase == TShelfPhase::ListsOpen ? listPass + 1 : 0;
        if (down) {
            run.Now(Input::Up(MouseButton::Right, away.x, away.y));
            down = false;
        } else if (listPass == 2 || (phase == TShelfPhase::CoverSlidesBack && !pressedInSlideBack)) {
            pressedInSlideBack = pressedInSlideBack || phase == TShelfPhase::CoverSlidesBack;
            run.Now(Input::Down(MouseButton::Right, away.x, away.y));
            down = true;
        }
    };
    run.Run();
    std::vector<TShelfPhase> changes;
    for (TShelfPhase phase : run.phases)
        if (changes.empty() || changes.back() != phase) changes.push_back(phase);
    using enum TShelfPhase;
    const std::vector<TShelfPhase> visit{CoverSlidesLeft,    CoverFolds,   RightPageUnfolds, ListsOpen,
                                         RightPageFoldsBack, CoverUnfolds, CoverSlidesBack};
    std::vector<TShelfPhase> twice = visit;
    twice.insert(twice.end(), visit.begin(), visit.end());
    EXPECT_EQ(changes, twice);
}

TEST(Bookshelf, AGroupFileThatCannotBeReadEndsTheShelfAtOnceWithAMessage) {
    ShelfRun run;
    run.Group("a.gpa", {run.Book("x", 0x808080)});
    run.Group("b.gpa", {run.Book("y", 0x808080)});
    run.AtListPass(1, [&] { std::filesystem::remove(run.f.tree.Root() / "b.gpa"); });
    run.Click(2, MouseButton::Left, Middle(layout::GroupRowBox(1)));
    run.Run();
    EXPECT_EQ(run.f.Messages(), (std::vector<std::string>{"ロ－ドに失敗! ファイルが見つかりません"}));
    EXPECT_FALSE(run.SawPhase(TShelfPhase::RightPageFoldsBack));
    // The next visit opens from the start.
    EXPECT_EQ(run.State().ShelfPhase, TShelfPhase::CoverSlidesLeft);

    // With no group at all, the shelf says the same on opening.
    ShelfRun empty;
    empty.Run();
    EXPECT_EQ(empty.f.Messages(), (std::vector<std::string>{"ロ－ドに失敗! ファイルが見つかりません"}));
    EXPECT_EQ(empty.listPasses, 0);
}

TEST(Bookshelf, AClickOnAGroupShowsItsBooksAndTheFirstOnesCovers) {
    ShelfRun run;
    run.Group("a.gpa", {run.Book("x", 0x808080)});
    run.Group("b.gpa", {run.Book("y", 0x0000FF), run.Book("z", 0x00FF00)});
    run.Click(2, MouseButton::Left, Middle(layout::GroupRowBox(1)));
    run.Click(5, MouseButton::Right, {cx + 100, cy + 230});
    run.Run();
    EXPECT_EQ(run.f.form.ShelfLibrary().BookCount, 2);
    EXPECT_EQ(run.State().SelectedGroupRow, 1);
    EXPECT_EQ(run.SelectedBook(), "d:\\y.folvR");
    const TRect box = layout::kCoverBoxes[0];
    EXPECT_EQ(run.listFrames[4].At(cx + box.Left + 60, cy + box.Top + 100) & 0xFFFFFF, 0x0000FFu);
}

// The animation's edges cannot run off the integers, and a step below one
// pixel still ends every phase.
TEST(Bookshelf, AnySpeedOpensAndClosesTheShelf) {
    struct Case {
        int speed;
        int maxPresents;
    } cases[] = {{INT_MAX, 16}, {640, 16}, {50, 50}, {0, 2000}, {-7, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        ShelfRun run;
        TForm1TestAccess::Settings(run.f.form).PageSpeed = c.speed;
        run.Group("g.gpa", {run.Book("x", 0x808080)});
        run.Click(0, MouseButton::Right, {cx + 100, cy + 230});
        run.Run();
        EXPECT_EQ(run.listPasses, 2);
        EXPECT_EQ(run.State().ShelfPhase, TShelfPhase::CoverSlidesBack);
        EXPECT_LE(run.f.machine.Presents(), c.maxPresents);
        // Back where it started: the title page in the middle.
        const Surface& last = run.f.machine.LastFrame();
        EXPECT_EQ(last.At(cx - 161, cy) & 0xFFFFFF, 0u);
        EXPECT_NE(last.At(cx - 150, cy) & 0xFFFFFF, 0u);
    }
}

// A title longer than its list ends before the scroll arrows, in the
// black of its page, however long it is.
TEST(Bookshelf, LongTitlesAndGroupNamesAreCutBeforeTheScrollArrows) {
    ShelfRun run;
    std::string longName;
    for (int i = 0; i < 8; ++i) longName += "とても長い題名の本";
    const std::string line = testing::Sjis("d:\\" + longName + ".folvR\r\n");
    run.f.tree.File(longName + "1.gpa", line + line);
    run.f.tree.File(longName + "2.gpa", line + line);
    run.Click(2, MouseButton::Right, {cx + 100, cy + 230});
    run.Run();
    ASSERT_GE(run.listFrames.size(), 2u);
    const Surface& frame = run.listFrames[1];
    auto ink = [&](const TRect& r) { return Count(frame, r, [](std::uint32_t p) { return p != 0; }); };
    // Row 1 of each list, clear of the arrows above.
    const int top = layout::RowTop(1), bottom = layout::RowTop(1) + 16;
    EXPECT_EQ(ink({layout::kBookTextRight, top, layout::kRightFrameVertical[1].Left, bottom}), 0);
    EXPECT_EQ(ink({layout::kGroupTextRight, top, layout::kLeftField.Right, bottom}), 0);
    // The text runs up to there, its "…" last.
    EXPECT_GT(ink({layout::kBookTextRight - 20, top, layout::kBookTextRight, bottom}), 3);
    EXPECT_GT(ink({layout::kGroupTextRight - 20, top, layout::kGroupTextRight, bottom}), 3);
}

TEST(Bookshelf, TheListFontDrawsJapaneseTitles) {
    ShelfRun run;
    // The group file is code page 932, as written on Windows.
    run.f.tree.File("g.gpa", testing::Sjis("d:\\本.folvR\r\nd:\\木.folvR\r\n"));
    run.Click(2, MouseButton::Right, {cx + 100, cy + 230});
    run.Run();
    ASSERT_FALSE(run.listFrames.empty());
    const Surface& frame = run.listFrames[1];
    auto rowPixels = [&](int i) {
        std::vector<std::uint32_t> pixels;
        for (int y = cy + layout::RowTop(i); y < cy + layout::RowTop(i) + 18; ++y)
            for (int x = cx + 40; x < cx + 70; ++x) pixels.push_back(frame.At(x, y) & 0xFFFFFF);
        return pixels;
    };
    // Two different characters draw differently: not the same missing-glyph box.
    const std::vector<std::uint32_t> first = rowPixels(0), second = rowPixels(1);
    EXPECT_NE(first, second);
    EXPECT_GT(second.size() - std::count(second.begin(), second.end(), 0u), 20u);
}

// The whole viewer: drive D: is a temporary tree. onListPass runs on each
// pass of the open lists, with the present's index and the pass's number.
class ShelfForm : public ::testing::Test {
protected:
    ShelfForm() {
        DriveMap map;
        map.Set('D', run.tree.Root());
        drives.emplace(std::move(map));
        run.machine.OnPresent([this](const Surface&, int index) {
            const TShelfPhase phase = run.form.ShelfState().ShelfPhase;
            if (phases.empty() || phases.back() != phase) phases.push_back(phase);
            if (phase == TShelfPhase::ListsOpen && onListPass) onListPass(index, listPass++);
            if (onPresent) onPresent(index);
        });
        // A right click on the title screen.
        run.machine.AtFrame(2, Input::Down(MouseButton::Right, cx, cy));
        run.machine.AtFrame(3, Input::Up(MouseButton::Right, cx, cy));
    }
    void ClickAt(int index, Point p) {
        run.machine.AtFrame(index + 1, Input::Move(p.x, p.y));
        run.machine.AtFrame(index + 1, Input::Down(MouseButton::Left, p.x, p.y));
        run.machine.AtFrame(index + 2, Input::Up(MouseButton::Left, p.x, p.y));
    }

    testing::FormRun run;
    std::optional<testing::ScopedDriveMap> drives;
    std::vector<TShelfPhase> phases;
    int listPass = 0;
    std::function<void(int index, int pass)> onListPass;
    std::function<void(int index)> onPresent;
};

TEST_F(ShelfForm, AClickOnABookClosesTheShelfAndTheTitleScreenOpensIt) {
    run.tree.File("pages/p.bmp", testing::MakeBmp24(40, 60, [](int, int) { return 0x3366CCu; }));
    run.tree.File("book.folvR", "0,0,40,60,d:\\pages\\p.bmp\r\n0,0,40,60,d:\\pages\\p.bmp\r\n");
    run.tree.File("g.gpa", "d:\\book.folvR\r\n");
    onListPass = [&](int index, int pass) {
        if (pass == 2) ClickAt(index, Middle(layout::BookRowBox(0)));
    };
    bool reading = false;
    onPresent = [&](int index) {
        if (run.form.Reading().Reading && !reading) {
            reading = true;
            run.Escape(index + 1);
        }
    };
    EXPECT_EQ(run.Run(), 0);
    EXPECT_TRUE(reading);
    EXPECT_EQ(run.form.CurrentBook().LastPage, 1);
    EXPECT_EQ(phases.back(), TShelfPhase::CoverSlidesBack);
    EXPECT_NE(std::find(phases.begin(), phases.end(), TShelfPhase::CoverUnfolds), phases.end());
    // Opened as LOAD opens a book: its folder is remembered.
    EXPECT_EQ(run.form.ViewerSettings().LastBookFolder, "d:\\");
}

// A quick right click is let go before the title screen's next pass: each
// one opens the shelf all the same, the first visit and every one after a
// normal close.
TEST_F(ShelfForm, EveryQuickRightClickOnTheTitleScreenOpensTheShelf) {
    run.tree.File("g.gpa", "d:\\book.folvR\r\n");
    int visits = 0, titlePasses = 0, firstPass = -1;
    bool open = false;
    onListPass = [&](int index, int passes) {
        if (firstPass < 0) {
            firstPass = passes;
            ++visits;
        }
        open = true;
        if (passes - firstPass != 2) return;
        if (visits == 3) {
            run.Escape(index + 1);
            return;
        }
        // The lists close with a quick right click on the book field.
        run.machine.AtFrame(index + 1, Input::Down(MouseButton::Right, cx + 100, cy + 100));
        run.machine.AtFrame(index + 2, Input::Up(MouseButton::Right, cx + 100, cy + 100));
    };
    onPresent = [&](int index) {
        if (run.form.ShelfState().ShelfPhase != TShelfPhase::ListsOpen) firstPass = -1;
        // Back on the title screen, and a while after: one quick click.
        if (run.form.ShelfState().ShelfPhase != TShelfPhase::CoverSlidesBack || !open) {
            titlePasses = 0;
            return;
        }
        if (++titlePasses != 10) return;
        open = false;
        run.machine.AtFrame(index + 1, Input::Down(MouseButton::Right, cx, cy));
        run.machine.AtFrame(index + 2, Input::Up(MouseButton::Right, cx, cy));
    };
    run.machine.SetPresentLimit(600);
    try {
        EXPECT_EQ(run.Run(), 0);
    } catch (const ScriptExhausted&) {
        ADD_FAILURE() << "a right click on the title screen left the shelf closed after " << visits << " visits";
    }
    EXPECT_EQ(visits, 3);
    // Each visit ran its whole opening animation, and the first two their
    // closing one.
    EXPECT_EQ(std::count(phases.begin(), phases.end(), TShelfPhase::CoverSlidesLeft), 3);
    EXPECT_EQ(std::count(phases.begin(), phases.end(), TShelfPhase::CoverFolds), 3);
    EXPECT_EQ(std::count(phases.begin(), phases.end(), TShelfPhase::CoverUnfolds), 2);
}

// While the reader looks along the shelf it holds no memory for pages;
// once a book is chosen, memory for a volume's pages is made ready while
// the shelf closes, and what the book leaves goes back.
TEST_F(ShelfForm, MemoryForAVolumesPagesIsMadeReadyOnlyOnceABookIsChosenAndWhatTheBookLeavesGoesBack) {
    if (pixel_memory::kHeapAlone) GTEST_SKIP() << "pixel memory is the heap's alone in this build";
    run.tree.File("pages/p.bmp", testing::MakeBmp24(40, 60, [](int, int) { return 0x3366CCu; }));
    run.tree.File("book.folvR", "0,0,40,60,d:\\pages\\p.bmp\r\n0,0,40,60,d:\\pages\\p.bmp\r\n");
    run.tree.File("g.gpa", "d:\\book.folvR\r\n");
    // Two hundred pages of 320 × 480, a volume's at 640 × 480.
    constexpr std::size_t kVolume = std::size_t{200} * 320 * 480 * 4;
    std::size_t whileLooking = 0;
    onListPass = [&](int index, int pass) {
        // A while for anything that would be made ready to be made.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        whileLooking = std::max(whileLooking, pixel_memory::PreparedBytes());
        if (pass == 2) ClickAt(index, Middle(layout::BookRowBox(0)));
    };
    bool ready = false;
    std::optional<std::size_t> whileReading;
    onPresent = [&](int index) {
        const TShelfPhase phase = run.form.ShelfState().ShelfPhase;
        if (!ready && (phase == TShelfPhase::RightPageFoldsBack || phase == TShelfPhase::CoverUnfolds)) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!ready && std::chrono::steady_clock::now() < end) {
                ready = pixel_memory::PreparedBytes() >= kVolume;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        if (run.form.Reading().Reading && !whileReading) {
            whileReading = pixel_memory::PreparedBytes();
            run.Escape(index + 1);
        }
    };
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(whileLooking, 0u);
    EXPECT_TRUE(ready) << "made ready: " << pixel_memory::PreparedBytes();
    EXPECT_EQ(whileReading, std::optional<std::size_t>{0});
}

TEST_F(ShelfForm, AMissingGroupFileShowsTheMessageAndTheTitleScreenGoesOn) {
    run.tree.File("a.gpa", "d:\\book.folvR\r\n");
    run.tree.File("b.gpa", "d:\\book.folvR\r\n");
    onListPass = [&](int index, int pass) {
        if (pass != 1) return;
        std::filesystem::remove(run.tree.Root() / "b.gpa");
        ClickAt(index, Middle(layout::GroupRowBox(1)));
        run.Escape(index + 10);
    };
    EXPECT_EQ(run.Run(), 0);
    ASSERT_EQ(run.machine.Dialogs().size(), 1u);
    EXPECT_EQ(run.machine.Dialogs()[0].text, "ロ－ドに失敗! ファイルが見つかりません");
    EXPECT_EQ(std::find(phases.begin(), phases.end(), TShelfPhase::RightPageFoldsBack), phases.end());
    EXPECT_EQ(run.form.CurrentScreenMode(), TScreenMode::Title);
}

TEST_F(ShelfForm, TheFontDialogChangesTheListFontOnlyWhenConfirmedAndItIsSavedAtTheNextQuit) {
    run.tree.File("g.gpa", "d:\\book.folvR\r\n");
    run.machine.AnswerFont(std::nullopt);
    run.machine.AnswerFont(FontChoice{"한글 글꼴", 20, 700, true});
    run.machine.AnswerFont(FontChoice{"IPAGothic", 22, 700, true});
    std::vector<std::string> namesAfter;
    onListPass = [&](int index, int pass) {
        if (run.machine.Dialogs().size() > namesAfter.size()) namesAfter.push_back(run.form.ViewerSettings().FontName);
        if (pass == 1 || pass == 4 || pass == 7) ClickAt(index, Middle(layout::kFontButtonHit));
        if (pass == 10) run.Escape(index + 1);
    };
    EXPECT_EQ(run.Run(), 0);

    std::vector<HeadlessPlatform::Dialog::Kind> kinds;
    for (const auto& d : run.machine.Dialogs()) kinds.push_back(d.kind);
    using D = HeadlessPlatform::Dialog;
    EXPECT_EQ(kinds, (std::vector<D::Kind>{D::Font, D::Font, D::Message, D::Font}));
    ASSERT_GE(namesAfter.size(), 3u);
    EXPECT_EQ(namesAfter[0], testing::Sjis("MS ゴシック"));  // cancelled
    EXPECT_EQ(namesAfter[2], testing::Sjis("MS ゴシック"));  // refused
    EXPECT_EQ(run.form.ViewerSettings().FontName, "IPAGothic");
    EXPECT_EQ(run.form.ViewerSettings().FontWeight, kBoldWeight);
    EXPECT_EQ(run.form.ViewerSettings().FontItalic, 1);
    EXPECT_EQ(run.form.ViewerSettings().FontHeight, 22);
    EXPECT_EQ(run.form.Screen().TextFont, std::nullopt);  // released by the quit

    std::ifstream ini(run.SettingsFile());
    std::stringstream text;
    text << ini.rdbuf();
    for (const char* line : {"fsItalic=1", "fsBold=1000", "font_height=22", "Font name=IPAGothic"})
        EXPECT_NE(text.str().find(line), std::string::npos) << line << "\n" << text.str();
}

// A notch scrolls the list under the pointer by a row: the books on the
// right half, the groups on the left; never past either end.
TEST(Bookshelf, TheWheelScrollsTheListUnderThePointerARowANotch) {
    ShelfRun run;
    for (int g = 0; g < 12; ++g) run.Group("g" + std::to_string(g) + ".gpa", Names("b", 25));
    TForm1TestAccess::Mouse(run.f.form).WheelNotches = 7;  // rolled before the lists opened
    run.Move(1, {cx + 100, cy});
    run.AtListPass(2, [&] { run.Now(Input::Roll(2)); });
    run.AtListPass(4, [&] {
        EXPECT_EQ(run.State().BookScroll, 2);
        EXPECT_EQ(run.State().SelectedBookRow, -2);
        run.Now(Input::Roll(9));
    });
    run.AtListPass(6, [&] {
        EXPECT_EQ(run.State().BookScroll, 5);
        run.Now(Input::Move(cx - 150, cy));
        run.Now(Input::Roll(-1));
    });
    run.AtListPass(8, [&] {
        EXPECT_EQ(run.State().GroupScroll, 0);
        EXPECT_EQ(run.State().BookScroll, 5);
        run.Now(Input::Roll(2));
    });
    run.Click(10, MouseButton::Right, {cx + 100, cy + 230});
    run.Run();
    EXPECT_EQ(run.State().GroupScroll, 2);
    EXPECT_EQ(run.State().SelectedGroupRow, -2);
    EXPECT_EQ(run.State().BookScroll, 5);
}

// A book left part of the way through carries a mark before its title; one
// at its start or its end, or whose file has changed since, does not.
TEST(Bookshelf, ABookInProgressIsMarkedInTheList) {
    struct Case {
        const char* what;
        int spread;
        bool sameFile;
        bool marked;
    } cases[] = {
        {"in progress", 4, true, true},
        {"at the start", 0, true, false},
        {"at the end", 10, true, false},
        {"changed since", 4, false, false},
    };
    auto rowOf = [](const Surface& frame, int row) {
        std::vector<std::uint32_t> pixels;
        const TRect box = layout::BookRowBox(row);
        for (int y = cy + box.Top; y < cy + box.Bottom; ++y)
            for (int x = cx + box.Left; x < cx + box.Right; ++x) pixels.push_back(frame.At(x, y));
        return pixels;
    };
    auto listed = [&](const ReadingPlaces* places) {
        ShelfRun run;
        run.places = places;
        run.Book("a", 0xFF0000);
        run.Book("b", 0x00FF00);
        run.Group("g.gpa", {"d:\\a.folvR", "d:\\b.folvR"});
        run.Move(1, {cx - 150, cy + 200});
        run.Click(3, MouseButton::Right, {cx + 100, cy + 230});
        run.Run();
        return std::pair(rowOf(run.listFrames.at(2), 0), rowOf(run.listFrames.at(2), 1));
    };
    const auto [plainA, plainB] = listed(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShelfRun books;  // the same files, for their fingerprints
        books.Book("a", 0xFF0000);
        BookFingerprint print;
        ASSERT_TRUE(FingerprintFile(print, books.f.tree.Root() / "a.folvR"));
        print.pages = 12;
        if (!c.sameFile) ++print.fileSize;
        ReadingPlaces places;
        places.Remember("D:\\A.FOLVR", print, c.spread);
        ShelfRun run;
        run.places = &places;
        run.Book("a", 0xFF0000);
        run.Book("b", 0x00FF00);
        // The same file, to the nanosecond: its fingerprint is the one taken.
        fs::last_write_time(run.f.tree.Root() / "a.folvR", fs::last_write_time(books.f.tree.Root() / "a.folvR"));
        run.Group("g.gpa", {"d:\\a.folvR", "d:\\b.folvR"});
        run.Move(1, {cx - 150, cy + 200});
        run.Click(3, MouseButton::Right, {cx + 100, cy + 230});
        run.Run();
        EXPECT_EQ(rowOf(run.listFrames.at(2), 0) != plainA, c.marked);
        EXPECT_EQ(rowOf(run.listFrames.at(2), 1), plainB);
    }
}

}  // namespace
}  // namespace folivo
