#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "BookFixture.h"
#include "FrameLog.h"
#include "TestImages.h"
#include "ViewerFixture.h"
#include "viewer/screens/ThumbnailIndex.h"

namespace folivo {
namespace {

using testing::BookFixture;
using testing::FrameLog;
using testing::MakeSurface;
using Input = HeadlessPlatform::Input;

// What a point of a frame shows: a page by its index, or one of these.
constexpr int kBlack = -1, kRed = -2, kOther = -3;

// Every page surface is one flat colour that names the page.
constexpr std::uint32_t PageColour(int page) { return 0xFF100000u | (static_cast<std::uint32_t>(page) << 4); }

int Shown(const Surface& frame, int x, int y) {
    const std::uint32_t pixel = frame.At(x, y);
    if (pixel == 0xFF000000u) return kBlack;
    if (pixel == 0xFFFF0000u) return kRed;
    if ((pixel & 0xFFFF000Fu) == 0xFF100000u) return static_cast<int>((pixel & 0xFFFFu) >> 4);
    return kOther;
}

// On the 640 × 480 screen the grid's cell (m, n) starts here.
constexpr int CellLeft(int m) { return 2 + 106 * m; }
constexpr int CellTop(int n) { return 96 * n; }
// The middle of a cell.
constexpr int CellX(int m) { return CellLeft(m) + 53; }
constexpr int CellY(int n) { return CellTop(n) + 48; }

// A book of 20 × 30 pages, each the left part of a 40 × 30 image;
// pages 0 to `surfaces` - 1 held in surfaces of their own colour, whatever
// the last page is.
void FlatBook(TForm1& form, int lastPage, TReadingDirection direction, int surfaces) {
    TBook& book = TForm1TestAccess::Book(form);
    TDrawScreen& screen = TForm1TestAccess::Screen(form);
    for (int i = 0; i < surfaces; ++i) {
        book.SetPage(i, {0, 0, 20, 30});
        screen.PageSurface[static_cast<std::size_t>(i)] = MakeSurface(41, 31, [i](int, int) { return PageColour(i); });
    }
    book.LastPage = lastPage;
    book.ReadingDirection = direction;
}
void FlatBook(TForm1& form, int lastPage, TReadingDirection direction = TReadingDirection::RightReading) {
    FlatBook(form, lastPage, direction, std::min(lastPage + 1, TDrawScreen::kPageSlots));
}

struct IndexView {
    int scroll = 0;  // the first page the grid shows
};

// Runs the index over the form's book, recording every present; the
// spread it chose goes into `chosen`. The scroll is read from the grid's
// first pair (either way round); a frame without it, such as the black one
// on the way out, keeps the scroll of the frame before.
FrameLog<IndexView> RunIndex(BookFixture& f, std::optional<int>* chosen = nullptr) {
    int scroll = 0;
    FrameLog<IndexView> log(f.machine, [&scroll](const Surface& frame) {
        const int first = Shown(frame, CellX(0), CellY(0)), second = Shown(frame, CellX(1), CellY(0));
        if (first >= 0 && second >= 0) {
            scroll = std::min(first, second);
        } else if (first >= 0) {
            scroll = first;
        }
        return IndexView{scroll};
    });
    const std::optional<int> spread = ThumbnailIndex(TForm1TestAccess::Services(f.form), f.form.CurrentBook());
    if (chosen) *chosen = spread;
    return log;
}

void Press(BookFixture& f, int frame, int x, int y, MouseButton button = MouseButton::Left) {
    f.machine.AtFrame(frame, Input::Move(x, y));
    f.machine.AtFrame(frame, Input::Down(button, x, y));
}

TEST(ThumbnailIndex, ScrollsARowAtATimeOnlyWhileARowOfPagesIsLeftBelow) {
    struct Case {
        int lastPage;
        int lowest;  // the furthest the grid may scroll
    } cases[] = {{29, 0}, {30, 6}, {35, 6}, {36, 12}, {100, 72}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastPage);
        BookFixture f;
        FlatBook(f.form, c.lastPage);
        // Down held for 20 passes, then Up for 20.
        f.machine.AtFrame(1, Input::Press(Key::Down));
        f.machine.AtFrame(21, Input::Release(Key::Down));
        f.machine.AtFrame(21, Input::Press(Key::Up));
        f.machine.AtFrame(41, Input::Press(Key::Backspace));
        const FrameLog<IndexView> log = RunIndex(f);
        ASSERT_GE(log.size(), 42u);
        int highest = 0;
        for (std::size_t i = 1; i < log.size(); ++i) {
            const int step = log[i].extra.scroll - log[i - 1].extra.scroll;
            EXPECT_TRUE(step == 0 || step == 6 || step == -6) << i;
            highest = std::max(highest, log[i].extra.scroll);
        }
        EXPECT_EQ(highest, c.lowest);
        // Up stops at the first row.
        EXPECT_EQ(log[40].extra.scroll, 0);

        // Scrolled as far as it goes, the last page stands in the bottom row.
        const Surface& bottom = log[20].picture;
        EXPECT_EQ(Shown(bottom, CellX(0), CellY(0)), c.lowest);
        const int last = c.lastPage - c.lowest;
        EXPECT_EQ(Shown(bottom, CellX(last % 6), CellY(last / 6)), c.lastPage);
        if (last + 1 < 30) {
            EXPECT_EQ(Shown(bottom, CellX((last + 1) % 6), CellY((last + 1) / 6)), kBlack);
        }
    }
}

TEST(ThumbnailIndex, AHeldArrowWaits50MillisecondsAfterEachPass) {
    BookFixture f;
    FlatBook(f.form, 29);  // too short to scroll: the wait comes all the same
    f.machine.AtFrame(3, Input::Press(Key::Down));
    f.machine.AtFrame(6, Input::Release(Key::Down));
    f.machine.AtFrame(9, Input::Press(Key::Backspace));
    const FrameLog<IndexView> log = RunIndex(f);
    for (std::size_t i = 0; i + 1 < log.size(); ++i) {
        const std::uint32_t gap = log[i + 1].tick - log[i].tick;
        if (i >= 3 && i < 6) {
            EXPECT_GE(gap, 50u) << i;
        } else {
            EXPECT_LT(gap, 50u) << i;
        }
    }
}

// A tap scrolls one row however many passes it lasts; held on, the grid
// scrolls on by itself after a pause, a row a pass, as a held key repeats.
// Up and the right button held above or below the middle do the same.
TEST(ThumbnailIndex, ATapScrollsOneRowAndOnlyAHoldRepeats) {
    struct Case {
        const char* what;
        bool rightButton;
        std::uint32_t held;  // milliseconds from press to release
        bool repeats;
    } cases[] = {
        {"Down let go after one pass", false, 20, false},
        {"a quick tap of Down", false, 120, false},
        {"a slow tap of Down", false, 350, false},
        {"Down held", false, 1500, true},
        {"a quick right click below the middle", true, 120, false},
        {"the right button held below the middle", true, 1500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookFixture f;
        FlatBook(f.form, 200);
        const int x = 600, below = 240 + 100, above = 240 - 100;
        if (c.rightButton) {
            f.machine.AtTick(1000, Input::Move(x, below));
            f.machine.AtTick(1000, Input::Down(MouseButton::Right, x, below));
            f.machine.AtTick(1000 + c.held, Input::Up(MouseButton::Right, x, below));
            // Back up: a quick right click above the middle.
            f.machine.AtTick(3000, Input::Move(x, above));
            f.machine.AtTick(3000, Input::Down(MouseButton::Right, x, above));
            f.machine.AtTick(3120, Input::Up(MouseButton::Right, x, above));
        } else {
            f.machine.AtTick(1000, Input::Press(Key::Down));
            f.machine.AtTick(1000 + c.held, Input::Release(Key::Down));
            // Back up: a quick tap of Up.
            f.machine.AtTick(3000, Input::Press(Key::Up));
            f.machine.AtTick(3120, Input::Release(Key::Up));
        }
        f.machine.AtTick(4000, Input::Press(Key::Backspace));
        const FrameLog<IndexView> log = RunIndex(f);

        // Each change of the grid, and when it was shown.
        std::vector<std::uint32_t> stepTicks;
        int afterDown = 0, afterUp = 0;
        for (std::size_t i = 1; i < log.size(); ++i) {
            if (log[i].extra.scroll != log[i - 1].extra.scroll && log[i].tick < 3000) stepTicks.push_back(log[i].tick);
            if (log[i].tick < 3000) afterDown = log[i].extra.scroll;
            afterUp = log[i].extra.scroll;
        }
        ASSERT_FALSE(stepTicks.empty());
        if (!c.repeats) {
            EXPECT_EQ(afterDown, 6);
        } else {
            EXPECT_GE(afterDown, 6 * 10);
            // The first step at once, the second only after the pause.
            EXPECT_LT(stepTicks[0] - 1000, 100u);
            ASSERT_GE(stepTicks.size(), 2u);
            EXPECT_GE(stepTicks[1] - stepTicks[0], 350u);
            EXPECT_LT(stepTicks[1] - stepTicks[0], 550u);
        }
        EXPECT_EQ(afterUp, afterDown - 6);
    }
}

TEST(ThumbnailIndex, TheRightButtonScrollsOnlyAboveOrBelowTheMiddleBand) {
    struct Case {
        int y;
        int scroll;  // after one pass with the button held, from row 1
    } cases[] = {{240 - 49, 0}, {240 - 48, 6}, {240, 6}, {240 + 48, 6}, {240 + 49, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        BookFixture f;
        FlatBook(f.form, 100);
        f.machine.AtFrame(1, Input::Press(Key::Down));
        f.machine.AtFrame(2, Input::Release(Key::Down));
        Press(f, 3, 600, c.y, MouseButton::Right);
        f.machine.AtFrame(4, Input::Up(MouseButton::Right, 600, c.y));
        f.machine.AtFrame(6, Input::Press(Key::Backspace));
        const FrameLog<IndexView> log = RunIndex(f);
        EXPECT_EQ(log[2].extra.scroll, 6);
        EXPECT_EQ(log.back().extra.scroll, c.scroll);
        // The pass that scrolled, or was asked to, waits before the next.
        ASSERT_GE(log.size(), 5u);
        EXPECT_EQ(log[4].tick - log[3].tick >= 50, c.scroll != 6);
    }
}

TEST(ThumbnailIndex, PairsOfALeftReadingBookOfWholeImagesShowTheirSecondPageFirst) {
    struct Case {
        const char* what;
        TReadingDirection direction;
        int spreadHalf;  // a page whose left edge is not 0; -1 for none
        int shown[6];    // cells 0 to 5 of the first row
    } cases[] = {
        {"left-reading, whole images", TReadingDirection::LeftReading, -1, {1, 0, 3, 2, 5, 4}},
        {"left-reading, page 3 a spread's right half", TReadingDirection::LeftReading, 3, {1, 0, 2, 3, 5, 4}},
        {"left-reading, page 4 a spread's right half", TReadingDirection::LeftReading, 4, {1, 0, 3, 2, 4, 5}},
        {"right-reading", TReadingDirection::RightReading, -1, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookFixture f;
        FlatBook(f.form, 7, c.direction);
        if (c.spreadHalf >= 0) TForm1TestAccess::Book(f.form).SetPage(c.spreadHalf, {20, 0, 40, 30});
        f.machine.AtFrame(1, Input::Press(Key::Backspace));
        const FrameLog<IndexView> log = RunIndex(f);
        for (int m = 0; m < 6; ++m) EXPECT_EQ(Shown(log[0].picture, CellX(m), CellY(0)), c.shown[m]) << m;
    }
}

TEST(ThumbnailIndex, ThePairUnderThePointerStandsOnARedFrameWithEachPageInset) {
    BookFixture f;
    FlatBook(f.form, 8);  // the pair (8, 9) has no page 9
    // Over the pair (2, 3), then over (8, 9), then away from every pair.
    f.machine.AtFrame(1, Input::Move(CellX(2), CellY(0)));
    f.machine.AtFrame(2, Input::Move(CellX(3), CellY(1)));
    f.machine.AtFrame(3, Input::Move(0, 300));
    f.machine.AtFrame(4, Input::Press(Key::Backspace));
    const FrameLog<IndexView> log = RunIndex(f);
    EXPECT_EQ(log[0].cursor, CursorShape::Default);

    const Surface& pair = log[1].picture;
    const int x0 = CellLeft(2), y0 = CellTop(0);
    struct Probe {
        int x, y, shows;
    };
    for (const Probe& p : std::initializer_list<Probe>{
             {x0, y0, kRed},
             {x0 + 211, y0 + 95, kRed},
             {x0 + 4, y0 + 50, kRed},
             {x0 + 5, y0 + 5, 2},
             {x0 + 105, y0 + 90, 2},
             {x0 + 106, y0 + 5, 3},
             {x0 + 206, y0 + 90, 3},
             {x0 + 207, y0 + 50, kRed},
             {x0 + 50, y0 + 91, kRed},
             {CellX(0), CellY(0), 0},  // the other pairs as they are
             {CellX(4), CellY(0), 4},
         }) {
        EXPECT_EQ(Shown(pair, p.x, p.y), p.shows) << p.x << ", " << p.y;
    }
    EXPECT_EQ(log[1].cursor, CursorShape::HandPoint);

    // A missing second page leaves the black behind it.
    const Surface& lone = log[2].picture;
    EXPECT_EQ(Shown(lone, CellLeft(2) + 50, CellTop(1) + 50), 8);
    EXPECT_EQ(Shown(lone, CellLeft(3) + 50, CellTop(1) + 50), kBlack);
    EXPECT_EQ(Shown(lone, CellLeft(4) - 1, CellTop(1) + 50), kRed);

    // Away from the pairs nothing is framed, and the hand stays.
    EXPECT_EQ(Shown(log[3].picture, x0, y0), 2);
    EXPECT_EQ(log[3].cursor, CursorShape::HandPoint);
    EXPECT_EQ(f.machine.Cursor(), CursorShape::Default);
}

TEST(ThumbnailIndex, AClickOnAPairOpensItsSpreadAndLeaves) {
    struct Case {
        const char* what;
        TReadingDirection direction;
        int scrollRows;
        int m, n;
        int left;
    } cases[] = {
        {"left-reading pair shown as 3, 2", TReadingDirection::LeftReading, 0, 2, 0, 2},
        {"left-reading pair shown as 7, 6, clicked on 7", TReadingDirection::LeftReading, 0, 0, 1, 6},
        {"right-reading pair", TReadingDirection::RightReading, 0, 4, 1, 10},
        {"after a scroll", TReadingDirection::RightReading, 1, 0, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookFixture f;
        FlatBook(f.form, 40, c.direction);
        if (c.scrollRows > 0) {
            f.machine.AtFrame(1, Input::Press(Key::Down));
            f.machine.AtFrame(1 + c.scrollRows, Input::Release(Key::Down));
        }
        // On the pair's first cell.
        Press(f, 5, CellX(c.m) + 20, CellY(c.n));
        f.machine.AtFrame(30, Input::Press(Key::Backspace));  // not reached
        std::optional<int> chosen;
        const FrameLog<IndexView> log = RunIndex(f, &chosen);
        EXPECT_EQ(chosen, c.left);
        EXPECT_LT(log.size(), 10u);
        // The way out: a black screen, the press spent, the arrow back.
        const Surface& last = log.back().picture;
        EXPECT_EQ(Shown(last, CellX(0), CellY(0)), kBlack);
        EXPECT_EQ(Shown(last, 320, 240), kBlack);
        EXPECT_EQ(f.form.MouseState().MouseButton, TMouseButton::None);
        EXPECT_EQ(f.machine.Cursor(), CursorShape::Default);
    }
}

// Reading makes the spread under the pointer ready at the display's pixels
// before a click: the index tells it each spread the pointer comes to,
// once, and none for a pair past the last page.
TEST(ThumbnailIndex, EachSpreadThePointerComesToIsToldOnce) {
    BookFixture f;
    FlatBook(f.form, 7);
    f.machine.AtFrame(2, Input::Move(CellX(0), CellY(0)));
    f.machine.AtFrame(4, Input::Move(CellX(1), CellY(0)));  // the same pair
    f.machine.AtFrame(6, Input::Move(CellX(2), CellY(0)));
    f.machine.AtFrame(8, Input::Move(CellX(2), CellY(1)));  // pages 8 and 9: past the end
    f.machine.AtFrame(10, Input::Move(CellX(0), CellY(0)));
    f.machine.AtFrame(12, Input::Press(Key::Backspace));
    std::vector<int> told;
    const std::optional<int> chosen = ThumbnailIndex(TForm1TestAccess::Services(f.form), f.form.CurrentBook(),
                                                     [&told](int spread) { told.push_back(spread); });
    EXPECT_FALSE(chosen);
    EXPECT_EQ(told, (std::vector<int>{0, 2, 0}));
}

TEST(ThumbnailIndex, APairPastTheLastPageIsNeitherDrawnNorOpened) {
    BookFixture f;
    // Pages 4 and 5 are still held from something before, and their rows
    // filled: the book ends at page 3.
    FlatBook(f.form, 3, TReadingDirection::RightReading, 6);
    Press(f, 2, CellX(4), CellY(0));
    f.machine.AtFrame(5, Input::Up(MouseButton::Left, CellX(4), CellY(0)));
    f.machine.AtFrame(8, Input::Press(Key::Backspace));
    std::optional<int> chosen = 0;
    const FrameLog<IndexView> log = RunIndex(f, &chosen);
    ASSERT_GE(log.size(), 9u);
    for (std::size_t i : {std::size_t{0}, std::size_t{3}}) {
        EXPECT_EQ(Shown(log[i].picture, CellX(3), CellY(0)), 3);
        EXPECT_EQ(Shown(log[i].picture, CellX(4), CellY(0)), kBlack);
        EXPECT_EQ(Shown(log[i].picture, CellX(5), CellY(0)), kBlack);
        EXPECT_EQ(Shown(log[i].picture, CellLeft(4) + 1, CellTop(0) + 1), kBlack);
    }
    // Only the cursor tells the pointer is over it.
    EXPECT_EQ(log[3].cursor, CursorShape::HandPoint);
    EXPECT_EQ(chosen, std::nullopt);
}

TEST(ThumbnailIndex, ABookOfThreePagesShowsThreeThumbnailsWhicheverWayItReads) {
    constexpr std::uint32_t kColours[] = {0xFF2040C0, 0xFF20A040, 0xFFC060C0};
    struct Case {
        const char* book;
        int lastPage;
    } cases[] = {
        // Pairs are placed right to left; the third entry, alone, takes the
        // odd page past the last one, beside it.
        {"three.folvL", 2},
        {"three.folvR", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        BookFixture f;
        std::vector<std::string> rows;
        for (int i = 0; i < 3; ++i) {
            const std::string p = f.Picture("e" + std::to_string(i) + ".bmp", 60, 80, kColours[i], kColours[i]);
            rows.push_back(FormatEntryLine({0, 0, 60, 80, p}));
        }
        f.Load(f.Book(c.book, rows));
        ASSERT_EQ(f.form.CurrentBook().LastPage, c.lastPage);
        // Something left in the page after the book's pages in a
        // right-reading book is not the book's.
        if (!f.Filled(3))
            TForm1TestAccess::Screen(f.form).PageSurface[3] = MakeSurface(61, 81, [](int, int) { return 0xFFFFFFFFu; });
        f.machine.AtFrame(1, Input::Press(Key::Backspace));
        const FrameLog<IndexView> log = RunIndex(f);
        for (int m = 0; m < 3; ++m) EXPECT_EQ(log[0].picture.At(CellX(m), CellY(0)), kColours[m]) << m;
        EXPECT_EQ(Shown(log[0].picture, CellX(3), CellY(0)), kBlack);
    }
}

TEST(ThumbnailIndex, BackspaceLeavesWithTheSpreadAsItWasOnABlackScreen) {
    BookFixture f;
    FlatBook(f.form, 9);
    // A press held on no pair, then Backspace.
    Press(f, 1, 320, 0);
    f.machine.AtFrame(3, Input::Press(Key::Backspace));
    std::optional<int> chosen = 0;
    const FrameLog<IndexView> log = RunIndex(f, &chosen);
    // The pass that sees Backspace still shows the grid; then black.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(Shown(log[3].picture, CellX(0), CellY(0)), 0);
    EXPECT_EQ(Shown(log[4].picture, CellX(0), CellY(0)), kBlack);
    EXPECT_EQ(chosen, std::nullopt);
    EXPECT_EQ(f.form.MouseState().MouseButton, TMouseButton::None);
    EXPECT_GE(f.machine.TickCount() - log.back().tick, 50u);
}

TEST(ThumbnailIndex, ThumbnailsShowEachImageFromItsTopEvenWhenItIsHeldShrunk) {
    BookFixture f;
    // 1280 × 960 pictures are held at a quarter of their size; each is
    // green above y 480 and blue below, and red right of x 640.
    auto picture = [&](const std::string& name) {
        f.tree.File("pages/" + name, testing::MakeBmp24(1280, 960, [](int x, int y) -> std::uint32_t {
                        return x >= 640 ? 0xFF0000 : y < 480 ? 0x00FF00 : 0x0000FF;
                    }));
        return "d:\\pages\\" + name;
    };
    const std::string a = picture("a.bmp"), b = picture("b.bmp");
    // Page 0 shows the whole picture, page 1 only its lower half.
    f.Load(f.Book("big.folvR", {FormatEntryLine({0, 0, 1280, 960, a}), FormatEntryLine({0, 480, 1280, 960, b})}));
    ASSERT_EQ(f.form.CurrentBook().LastPage, 1);
    ASSERT_TRUE(f.form.Screen().PageSurface[0]->IsScaled());
    f.machine.AtFrame(1, Input::Press(Key::Backspace));
    const FrameLog<IndexView> log = RunIndex(f);
    const Surface& grid = log[0].picture;
    for (int m : {0, 1}) {
        SCOPED_TRACE(m);
        EXPECT_EQ(grid.At(CellLeft(m) + 10, CellTop(0) + 10), 0xFF00FF00u);
        EXPECT_EQ(grid.At(CellLeft(m) + 10, CellTop(0) + 85), 0xFF0000FFu);
        EXPECT_EQ(grid.At(CellLeft(m) + 95, CellTop(0) + 10), 0xFFFF0000u);
    }
}

// The wheel scrolls a row (six pages) a notch, as far as the arrows go.
TEST(ThumbnailIndex, TheWheelScrollsARowANotch) {
    BookFixture f;
    FlatBook(f.form, 100);
    TForm1TestAccess::Mouse(f.form).WheelNotches = 4;  // rolled while reading: not for the index
    f.machine.AtFrame(1, Input::Roll(2));
    f.machine.AtFrame(4, Input::Roll(-1));
    f.machine.AtFrame(7, Input::Roll(-5));
    f.machine.AtFrame(10, Input::Roll(50));
    f.machine.AtFrame(13, Input::Press(Key::Backspace));
    const FrameLog<IndexView> log = RunIndex(f);
    ASSERT_GE(log.size(), 13u);
    EXPECT_EQ(log[0].extra.scroll, 0);
    EXPECT_EQ(log[3].extra.scroll, 12);
    EXPECT_EQ(log[6].extra.scroll, 6);
    EXPECT_EQ(log[9].extra.scroll, 0);
    EXPECT_EQ(log[12].extra.scroll, 72);
}

// Page Up and Page Down scroll a gridful, Home and End go to the ends:
// every press counts, however quickly they come.
TEST(ThumbnailIndex, PageKeysScrollAGridfulAndHomeAndEndGoToTheEnds) {
    BookFixture f;
    FlatBook(f.form, 100);
    struct Step {
        Key key;
        int scroll;  // the grid's first page after the press
    } steps[] = {{Key::PageDown, 30}, {Key::PageDown, 60}, {Key::PageDown, 72}, {Key::PageUp, 42},
                 {Key::Home, 0},      {Key::End, 72},      {Key::PageUp, 42},   {Key::PageUp, 12}};
    int frame = 1;
    for (const Step& step : steps) {
        f.machine.AtFrame(frame, Input::Press(step.key));
        f.machine.AtFrame(frame + 1, Input::Release(step.key));
        frame += 4;
    }
    // Two presses within one pass act one after the other.
    f.machine.AtFrame(frame, Input::Press(Key::PageUp));
    f.machine.AtFrame(frame, Input::Release(Key::PageUp));
    f.machine.AtFrame(frame, Input::Press(Key::PageDown));
    f.machine.AtFrame(frame, Input::Release(Key::PageDown));
    f.machine.AtFrame(frame + 4, Input::Press(Key::Backspace));
    const FrameLog<IndexView> log = RunIndex(f);
    ASSERT_GE(log.size(), static_cast<std::size_t>(frame + 4));
    for (std::size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(log[4 * i + 3].extra.scroll, steps[i].scroll) << "after press " << i;
    EXPECT_EQ(log[static_cast<std::size_t>(frame) + 3].extra.scroll, 30);
}

// On a display larger than the back buffer the thumbnails are laid over at
// the display's own pixels, each averaged down from its page, not the back
// buffer's few pixels repeated.
TEST(ThumbnailIndex, ThumbnailsOnALargerDisplayAreMadeAtItsPixels) {
    BookFixture f(1024, 768);
    f.machine.SetDisplayPixels(2880, 2160);
    TBook& book = TForm1TestAccess::Book(f.form);
    TDrawScreen& screen = TForm1TestAccess::Screen(f.form);
    for (int i = 0; i < 40; ++i) {
        book.SetPage(i, {0, 0, 600, 900});
        screen.PageSurface[static_cast<std::size_t>(i)] =
            MakeSurface(601, 901, [](int x, int y) { return ((x / 2 + y / 2) % 2) ? 0xFFF0F0F0u : 0xFF101010u; });
    }
    book.LastPage = 39;
    book.ReadingDirection = TReadingDirection::RightReading;
    f.machine.AtFrame(3, Input::Press(Key::Backspace));
    std::size_t most = 0;
    int width = 0, height = 0;
    f.machine.OnPresent([&](const Surface&, int) {
        const auto& pictures = f.machine.LastPictures();
        if (pictures.size() <= most) return;
        most = pictures.size();
        width = pictures[0].picture.Width();
        height = pictures[0].picture.Height();
    });
    ThumbnailIndex(TForm1TestAccess::Services(f.form), f.form.CurrentBook());
    EXPECT_EQ(most, 30u) << "a thumbnail for every cell";
    // A cell is 106 × 96 back-buffer pixels: 298 × 270 of the display's.
    EXPECT_NEAR(width, 298, 1);
    EXPECT_NEAR(height, 270, 1);
}

}  // namespace
}  // namespace folivo
