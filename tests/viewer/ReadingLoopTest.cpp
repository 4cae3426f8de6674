#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <map>

#include "AreaReference.h"
#include "BookFixture.h"
#include "ReadingRecord.h"
#include "TestImages.h"
#include "core/image/JpegDecoder.h"
#include "ViewerFixture.h"
#include "viewer/screens/BookLoading.h"
#include "viewer/screens/ReadingLoop.h"
#include "viewer/settings/Settings.h"

namespace folivo {
namespace {

using testing::BookFixture;
using testing::CountTurns;
using testing::Frame;
using testing::LeafEdges;
using testing::PageColour;
using testing::Record;
using testing::TableBook;
using testing::Turns;
using Input = HeadlessPlatform::Input;

TEST(ReadingLoop, ARightHandTurnFoldsAndOpensTheLeafFrameByFrame) {
    BookFixture f;
    TableBook(f.form, 9, TReadingDirection::RightReading);
    for (int i = 0; i <= 10; ++i)
        TForm1TestAccess::Screen(f.form).PageSurface[static_cast<std::size_t>(i)] =
            testing::MakeSurface(400, 300, [i](int, int) { return PageColour(i); });
    TForm1TestAccess::Settings(f.form).PageSpeed = 50;
    // The key is seen by the frame after the first present: turn frame 1.
    f.machine.AtFrame(1, Input::Press(Key::Right));
    f.machine.AtFrame(40, Input::Press(Key::Escape));
    std::vector<Frame> frames = Record(f);
    ASSERT_GT(frames.size(), 20u);
    auto leaf = [&](int turnFrame) { return std::pair(frames[turnFrame].leafLeft, frames[turnFrame].leafRight); };
    EXPECT_FALSE(frames[0].turning);
    EXPECT_EQ(leaf(1), std::pair(320, 640));
    for (int k = 2; k <= 7; ++k) EXPECT_EQ(leaf(k), std::pair(320, 640 - 50 * (k - 1))) << k;
    EXPECT_EQ(leaf(8), std::pair(320, 320));
    for (int k = 9; k <= 14; ++k) EXPECT_EQ(leaf(k), std::pair(320 - 50 * (k - 8), 320)) << k;
    EXPECT_TRUE(frames[14].turning);
    EXPECT_FALSE(frames[15].turning);
    EXPECT_EQ(std::pair(frames[15].leftPage, frames[15].rightPage), std::pair(2, 3));
    // The key is still held: the next turn starts in frame 16.
    EXPECT_TRUE(frames[16].turning);
    EXPECT_EQ(leaf(16), std::pair(320, 640));
}

TEST(ReadingLoop, BothArrowsInARightReadingBookTurnForward) {
    BookFixture f;
    TableBook(f.form, 9, TReadingDirection::RightReading);
    TForm1TestAccess::Settings(f.form).PageSpeed = 1000;  // each phase takes one frame
    f.machine.AtFrame(1, Input::Press(Key::Left));
    f.machine.AtFrame(1, Input::Press(Key::Right));
    f.machine.AtFrame(3, Input::Release(Key::Right));
    f.machine.AtFrame(3, Input::Release(Key::Left));
    f.machine.AtFrame(8, Input::Press(Key::Escape));
    std::vector<Frame> frames = Record(f);
    EXPECT_EQ(std::pair(frames.back().leftPage, frames.back().rightPage), std::pair(2, 3));
}

TEST(ReadingLoop, TheLastTurnOfAFivePageBookLeavesItsRightHalfEmpty) {
    BookFixture f;
    for (int i = 0; i < 5; ++i) f.Picture("p" + std::to_string(i) + ".bmp", 320, 480, 0x00FF00, 0x00FF00);
    std::vector<std::string> rows;
    for (int i = 0; i < 5; ++i)
        rows.push_back(FormatEntryLine({0, 0, 320, 480, "d:\\pages\\p" + std::to_string(i) + ".bmp"}));
    f.Load(f.Book("five.folvR", rows));
    ASSERT_EQ(f.form.CurrentBook().LastPage, 4);
    TForm1TestAccess::Settings(f.form).PageSpeed = 1000;
    // Held until the end: (0, 1) -> (2, 3) -> (4, 5), and no further.
    f.machine.AtFrame(1, Input::Press(Key::Right));
    f.machine.AtFrame(20, Input::Press(Key::Escape));
    const Surface* last = nullptr;
    std::vector<Frame> frames = Record(f);
    last = &f.machine.LastFrame();
    EXPECT_EQ(std::pair(frames.back().leftPage, frames.back().rightPage), std::pair(4, 5));
    EXPECT_FALSE(frames.back().turning);
    EXPECT_EQ(last->At(100, 240), 0xFF00FF00u);  // page 4 on the left
    EXPECT_EQ(last->At(500, 240), 0xFF000000u);  // no page 5: background
}

TEST(ReadingLoop, ASmallPageStandsAgainstTheSpineAtItsOwnSizeUnlessStretched) {
    for (bool stretch : {false, true}) {
        SCOPED_TRACE(stretch);
        BookFixture f(1024, 768);
        std::string p = f.Picture("small.bmp", 300, 400, 0xFF0000, 0xFF0000);
        f.Load(f.Book("b.folvR", {FormatEntryLine({0, 0, 300, 400, p}), FormatEntryLine({0, 0, 300, 400, p})}));
        TForm1TestAccess::ReadingState(f.form).StretchPages = stretch;
        f.machine.AtFrame(2, Input::Press(Key::Escape));
        Record(f);
        const Surface& frame = f.machine.LastFrame();
        if (!stretch) {
            // (212, 184) to (812, 584): each page 300 × 400 against the spine.
            EXPECT_EQ(frame.At(212, 184), 0xFFFF0000u);
            EXPECT_EQ(frame.At(811, 583), 0xFFFF0000u);
            EXPECT_EQ(frame.At(812, 300), 0xFF000000u);
            EXPECT_EQ(frame.At(211, 184), 0xFF000000u);
            EXPECT_EQ(frame.At(300, 183), 0xFF000000u);
            EXPECT_EQ(frame.At(300, 584), 0xFF000000u);
        } else {
            EXPECT_EQ(frame.At(0, 0), 0xFFFF0000u);
            EXPECT_EQ(frame.At(1023, 767), 0xFFFF0000u);
        }
    }
}

// On a display larger than the back buffer, each settled page is laid over
// the scaled frame from a picture made for the display pixels it covers,
// area-averaged from the scan: one-pixel stripes the load's half-size page
// loses come out as their mean grey, not as the stripes nearest sampling
// picks. The spreads on either side are made ahead and only they are held.
TEST(ReadingLoop, SettledPagesAreShownAtTheDisplaysOwnPixels) {
    BookFixture f(1024, 768);
    f.machine.SetDisplayPixels(1440, 1080);
    // Columns alternate black and white; 1200 × 1800 fills the 512 × 768
    // half, which covers 720 × 1080 display pixels.
    f.tree.File("pages/stripes.bmp",
                testing::MakeBmp24(1200, 1800, [](int x, int) { return x % 2 == 0 ? 0x000000u : 0xFFFFFFu; }));
    const std::string p = "d:\\pages\\stripes.bmp";
    std::vector<std::string> rows;
    for (int i = 0; i < 8; ++i) rows.push_back(FormatEntryLine({0, 0, 1200, 1800, p}));
    f.Load(f.Book("b.folvR", rows));
    f.machine.AtFrame(3, Input::Press(Key::Escape));
    Record(f);
    const auto& pictures = f.machine.LastPictures();
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].x, 0);
    EXPECT_EQ(pictures[0].y, 0);
    EXPECT_EQ(pictures[1].x, 720);
    for (const auto& laid : pictures) {
        ASSERT_EQ(laid.picture.Width(), 720);
        ASSERT_EQ(laid.picture.Height(), 1080);
        // Each display pixel covers 1.67 columns: greys, never pure black
        // and white side by side for long.
        int extremes = 0;
        for (int x = 0; x < 720; ++x) {
            const std::uint32_t grey = laid.picture.At(x, 500) & 0xFF;
            extremes += grey < 40 || grey > 215;
        }
        EXPECT_LT(extremes, 72);
    }
    // The spread shown and the next two are held, at 720 × 1080 × 4 bytes.
    ASSERT_NE(f.form.Screen().HeldDisplayPictures(), nullptr);
    EXPECT_LE(f.form.Screen().HeldDisplayPictures()->HeldBytes(), 8u * 720 * 1080 * 4);
}

// A spread kept as one scan: both halves are made from one decode of it,
// each from its own side of the cut.
TEST(ReadingLoop, TheHalvesOfASpreadAreShownFromTheirOwnSidesOfTheScan) {
    BookFixture f(1024, 768);
    f.machine.SetDisplayPixels(1440, 1080);
    f.tree.File("pages/spread.bmp",
                testing::MakeBmp24(2400, 1800, [](int x, int) { return x < 1200 ? 0x404040u : 0xC0C0C0u; }));
    std::vector<std::string> rows;
    for (int i = 0; i < 3; ++i) rows.push_back("1200,0,2400,1800,d:\\pages\\spread.bmp");
    f.Load(f.Book("s.folvR", rows));
    f.machine.AtFrame(3, Input::Press(Key::Escape));
    Record(f);
    const auto& pictures = f.machine.LastPictures();
    ASSERT_EQ(pictures.size(), 2u);
    const std::uint32_t expected[] = {0x40, 0xC0};
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(pictures[i].picture.Width(), 720) << "page " << i;
        for (const int x : {0, 360, 719})
            EXPECT_EQ(pictures[i].picture.At(x, 540) & 0xFF, expected[i]) << "page " << i << " at column " << x;
    }
}

// A JPEG scan shrunk far enough is decoded at a fraction of its size by
// the decoder itself, and each page still shows its own part of it: in the
// page shown at the right, a dark and a light side meet where they meet in
// that part, and the page stays within a PSNR of the ideal shrink from the
// scan. A spread cut between the decoder's scaled pixels is decoded whole.
TEST(ReadingLoop, PagesFromJpegScansShowTheirOwnPartAtAnyCut) {
    struct Case {
        const char* name;
        int width;   // of the scan, 3600 high
        int cut;     // the row's left edge: 0 for a page, else where a spread is cut
        int middle;  // where dark meets light in the scan
    };
    const Case cases[] = {
        {"a whole page", 2400, 0, 1200},
        {"a spread cut in the middle", 4800, 2400, 3600},
        {"a spread cut on an odd column", 4802, 2401, 3601},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BookFixture f(1024, 768);
        f.machine.SetDisplayPixels(1440, 1080);
        const auto shade = [&](int x, int y) -> std::uint32_t {
            const unsigned v = (x < c.middle ? 0x30 : 0xD0) + ((x / 3 + y / 5) % 2) * 0x10;
            return v * 0x010101u;
        };
        const std::string jpeg = testing::MakeJpeg(c.width, 3600, shade);
        f.tree.File("pages/scan.jpg", jpeg);
        const std::string row = FormatEntryLine({c.cut, 0, c.width, 3600, "d:\\pages\\scan.jpg"});
        f.Load(f.Book("j.folvR", {row}));
        f.machine.AtFrame(3, Input::Press(Key::Escape));
        Record(f);
        const auto& pictures = f.machine.LastPictures();
        ASSERT_FALSE(pictures.empty());
        // The part the page on the right shows: the whole page, or the
        // spread's side past the cut.
        const Surface& shown = pictures.back().picture;
        const int left = c.cut, width = c.width - c.cut;
        ASSERT_EQ(shown.Width(), 720);
        ASSERT_EQ(shown.Height(), 1080);
        const int edge = (c.middle - left) * 720 / width;
        EXPECT_LT(shown.At(edge - 4, 540) & 0xFF, 0x60u);
        EXPECT_GT(shown.At(edge + 4, 540) & 0xFF, 0xA0u);

        TBitmap full;
        ASSERT_TRUE(DecodeJpeg(jpeg, full));
        const std::vector<std::uint32_t> ideal =
            testing::AreaAveraged({full.Row(0) + left, width, 3600, full.Width()}, 720, 1080);
        std::vector<std::uint32_t> packed;
        for (int y = 0; y < 1080; ++y)
            for (int x = 0; x < 720; ++x) packed.push_back(shown.At(x, y));
        EXPECT_GT(testing::Psnr({packed.data(), 720, 1080, 720}, {ideal.data(), 720, 1080, 720}), 36.0);
    }
}

TEST(ReadingLoop, TheTimerTravelsToTheEndBouncesBackAndPausesOnceAtTheStart) {
    BookFixture f;
    TableBook(f.form, 5, TReadingDirection::LeftReading);  // a left-reading book: (0,1) (2,3) (4,5)
    TForm1TestAccess::Settings(f.form).PageSpeed = 1000;
    TForm1TestAccess::ReadingState(f.form).AutoTurn = true;
    f.machine.SetClock(10000);
    std::vector<std::pair<std::uint32_t, int>> spreads;  // (tick, LeftPage) at each change
    int lastLeft = -1;
    f.machine.OnPresent([&](const Surface&, int) {
        if (f.form.Reading().TurnDirection == TTurnDirection::None && f.form.Reading().LeftPage != lastLeft) {
            lastLeft = f.form.Reading().LeftPage;
            spreads.emplace_back(f.machine.TickCount(), lastLeft);
        }
    });
    f.machine.AtTick(27000, Input::Press(Key::Escape));
    EXPECT_THROW(f.Read(), ProcessEnded);
    std::vector<int> order;
    for (auto [tick, left] : spreads) order.push_back(left);
    // The first turn comes in the first frame. Forward, forward, back at
    // once at the end, back, one idle due check at the start, then forward
    // again.
    EXPECT_EQ(order, (std::vector<int>{2, 4, 2, 0, 2}));
    ASSERT_EQ(spreads.size(), 5u);
    EXPECT_LT(spreads[0].first, 10100u);
    EXPECT_NEAR(static_cast<double>(spreads[1].first - spreads[0].first), 3000, 100);
    EXPECT_NEAR(static_cast<double>(spreads[2].first - spreads[1].first), 3000, 100);
    EXPECT_NEAR(static_cast<double>(spreads[4].first - spreads[3].first), 6000, 100);
}

// Whatever the machine's uptime, the first automatic turn comes at once and
// the next ones every 3000 ms, also where the 32-bit tick count changes sign
// or wraps to 0; a due time still ahead delays the first turn, and one left
// from long ago does not.
TEST(ReadingLoop, TheTimerKeepsItsRhythmAtAnyUptime) {
    constexpr std::uint64_t k2to31 = 1ull << 31, k2to32 = 1ull << 32, kDay = 24ull * 60 * 60 * 1000;
    const struct {
        std::uint64_t uptime;
        std::int64_t due;  // the due time relative to the uptime; 0 for none set yet
        std::uint32_t firstTurn;
    } cases[] = {
        {10000, 0, 0},
        {k2to31 - 1500, 0, 0},
        {k2to31 - 1, 0, 0},
        {k2to31 + 5000, 0, 0},
        {k2to32 - 1500, 0, 0},
        {k2to32 - 1, 0, 0},
        {k2to32 + k2to31 + 5000, 0, 0},
        {k2to31 - 1000, 2000, 2000},
        {k2to32 - 1000, 2000, 2000},
        {40 * kDay, -30 * static_cast<std::int64_t>(kDay), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "uptime " << c.uptime << " due " << c.due);
        BookFixture f;
        TableBook(f.form, 5, TReadingDirection::RightReading);  // (0,1) (2,3) (4,5)
        TForm1TestAccess::Settings(f.form).PageSpeed = 1000;
        TForm1TestAccess::ReadingState(f.form).AutoTurn = true;
        f.machine.SetClock(c.uptime);
        if (c.due != 0)
            TForm1TestAccess::ReadingState(f.form).NextAutoTurn = static_cast<std::uint32_t>(c.uptime + c.due);
        const std::uint32_t start = f.machine.TickCount();
        std::vector<std::pair<std::uint32_t, int>> turns;  // (ms since start, LeftPage) as each turn starts
        bool wasTurning = false;
        f.machine.OnPresent([&](const Surface&, int) {
            const bool turning = f.form.Reading().TurnDirection != TTurnDirection::None;
            if (turning && !wasTurning) turns.emplace_back(f.machine.TickCount() - start, f.form.Reading().LeftPage);
            wasTurning = turning;
        });
        f.machine.AtFrame(600, Input::Press(Key::Escape));  // ten seconds at 60 frames a second
        EXPECT_THROW(f.Read(), ProcessEnded);
        if (turns.size() < 3) {
            ADD_FAILURE() << turns.size() << " turns in ten seconds";
            continue;
        }
        // Seen at the present, after the clock has moved on by a frame.
        EXPECT_GE(turns[0].first, c.firstTurn);
        EXPECT_LE(turns[0].first, c.firstTurn + 40);
        for (std::size_t i = 1; i < turns.size(); ++i)
            EXPECT_NEAR(static_cast<double>(turns[i].first - turns[i - 1].first), 3000, 20) << i;
    }
}

TEST(ReadingLoop, NoTurnInABookOfOneOrTwoPages) {
    for (int last : {0, 1}) {
        BookFixture f;
        TableBook(f.form, last, TReadingDirection::RightReading);
        TForm1TestAccess::ReadingState(f.form).AutoTurn = true;
        f.machine.AtFrame(1, Input::Press(Key::Right));
        f.machine.AtFrame(1, Input::Press(Key::Left));
        f.machine.AtFrame(10, Input::Press(Key::Escape));
        for (const Frame& fr : Record(f)) EXPECT_FALSE(fr.turning);
    }
}

TEST(ReadingLoop, LeavingForTheTitleReleasesEveryPage) {
    BookFixture f;
    std::string p = f.Picture("p.bmp", 40, 40, 0xFF0000, 0xFF0000);
    f.Load(f.Book("b.folvR", {FormatEntryLine({0, 0, 40, 40, p}), FormatEntryLine({0, 0, 40, 40, p})}));
    ASSERT_TRUE(f.Filled(0));
    // The reading menu opened at (100, 80), and its third row, "タイトル".
    f.machine.AtFrame(5, Input::Move(100, 80));
    f.machine.AtFrame(5, Input::Down(MouseButton::Right, 100, 80));
    f.machine.AtFrame(6, Input::Up(MouseButton::Right, 100, 80));
    f.machine.AtFrame(9, Input::Move(202, 197));
    f.machine.AtFrame(9, Input::Down(MouseButton::Left, 202, 197));
    f.machine.AtFrame(10, Input::Up(MouseButton::Left, 202, 197));
    const std::uint32_t before = f.machine.TickCount();
    EXPECT_EQ(f.Read(), TScreenMode::Title);
    EXPECT_FALSE(f.form.Reading().Reading);
    for (int i = 0; i < TDrawScreen::kPageSlots; ++i) EXPECT_FALSE(f.Filled(i));
    EXPECT_GE(f.machine.TickCount() - before, 100u);
}

TEST(ReadingLoop, ASpeedBelowOneStillEndsATurn) {
    BookFixture f;
    TableBook(f.form, 3, TReadingDirection::RightReading);
    TForm1TestAccess::Settings(f.form).PageSpeed = -5;
    f.machine.AtFrame(1, Input::Press(Key::Right));
    f.machine.AtFrame(2, Input::Release(Key::Right));
    f.machine.AtFrame(700, Input::Press(Key::Escape));
    std::vector<Frame> frames = Record(f);
    EXPECT_FALSE(frames.back().turning);
    EXPECT_EQ(frames.back().leftPage, 2);
}

// In a right-reading book: a tap of Right in frame 1 turns forward, a tap of
// Left in frame `back` turns back; the program ends in frame 2 × `back`.
std::vector<Frame> ForwardThenBack(BookFixture& f, int back) {
    f.machine.AtFrame(1, Input::Press(Key::Right));
    f.machine.AtFrame(2, Input::Release(Key::Right));
    f.machine.AtFrame(back, Input::Press(Key::Left));
    f.machine.AtFrame(back + 1, Input::Release(Key::Left));
    f.machine.AtFrame(2 * back, Input::Press(Key::Escape));
    return Record(f);
}

// A speed from the settings file as large as an int holds: each phase of a
// turn takes one frame, on narrow and wide pages, either way.
TEST(ReadingLoop, AHugeSpeedFromTheSettingsFileEndsEachPhaseInOneFrame) {
    for (int pageWidth : {100, 400}) {
        SCOPED_TRACE(pageWidth);
        BookFixture f;
        TableBook(f.form, 9, TReadingDirection::RightReading, pageWidth);
        std::ofstream(SettingsFilePath(f.form.HostProgramFolder())) << "[PAGE_SPEED]\r\n640*480=2147483647\r\n";
        f.form.LoadSettings();
        ASSERT_EQ(f.form.ViewerSettings().PageSpeed, INT_MAX);
        std::vector<Frame> frames = ForwardThenBack(f, 10);
        ASSERT_GE(frames.size(), 20u);
        for (int k : {1, 2, 10, 11}) EXPECT_TRUE(frames[k].turning) << k;
        for (int k : {3, 12}) EXPECT_FALSE(frames[k].turning) << k;
        EXPECT_EQ(std::pair(frames[3].leftPage, frames[3].rightPage), std::pair(2, 3));
        EXPECT_EQ(std::pair(frames[12].leftPage, frames[12].rightPage), std::pair(0, 1));
    }
}

// Rows as a book file may give them, with edges at the ends of int: the
// pages are measured and placed without overflow and the turns still end.
TEST(ReadingLoop, PagesWithEdgesAtTheEndsOfIntTurnAndEnd) {
    const TRect rows[] = {{INT_MIN, 0, 100, 100}, {INT_MAX, 0, -100, 100}, {0, INT_MIN, 100, INT_MAX}};
    for (const TRect& row : rows) {
        BookFixture f;
        TableBook(f.form, 5, TReadingDirection::RightReading);
        for (int i = 0; i <= 6; ++i) TForm1TestAccess::Book(f.form).SetPage(i, row);
        TForm1TestAccess::Settings(f.form).PageSpeed = 50;
        std::vector<Frame> frames = ForwardThenBack(f, 40);
        ASSERT_GE(frames.size(), 80u);
        EXPECT_FALSE(frames[39].turning);
        EXPECT_EQ(frames[39].leftPage, 2);
        EXPECT_FALSE(frames.back().turning);
        EXPECT_EQ(frames.back().leftPage, 0);
    }
}

// A notch towards the reader turns to the reader's next page, whichever way
// the book reads, with the sliding turn a key gives; each notch is one
// turn, and notches that would go past either end are dropped rather than
// kept for later.
TEST(ReadingLoop, TheWheelTurnsOnceANotchTowardsTheReadersNextPage) {
    struct Case {
        const char* what;
        TReadingDirection direction;
        std::vector<int> notches;  // rolled at frames 1, 40, 80, ...
        int turns;
        int leftPage;
    } cases[] = {
        {"one notch down, right-reading", TReadingDirection::RightReading, {1}, 1, 2},
        {"one notch down, left-reading", TReadingDirection::LeftReading, {1}, 1, 2},
        {"three notches at once", TReadingDirection::LeftReading, {3}, 3, 6},
        {"down then up", TReadingDirection::RightReading, {2, -1}, 3, 2},
        {"up at the start turns nothing and is not kept", TReadingDirection::RightReading, {-2, 1}, 1, 2},
        {"past the end is dropped", TReadingDirection::RightReading, {9, -1}, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookFixture f;
        TableBook(f.form, 9, c.direction);
        TForm1TestAccess::Settings(f.form).PageSpeed = 50;
        int frame = 1;
        for (int n : c.notches) {
            f.machine.AtFrame(frame, Input::Roll(n));
            frame += 80;
        }
        f.machine.AtFrame(frame + 80, Input::Press(Key::Escape));
        const std::vector<Frame> frames = Record(f);
        const Turns turns = CountTurns(frames);
        EXPECT_EQ(turns.count, c.turns);
        if (turns.count > 0) EXPECT_GT(turns.longest, 5) << "the leaf slides over several frames";
        EXPECT_EQ(frames.back().leftPage, c.leftPage);
        EXPECT_EQ(frames.back().rightPage, c.leftPage + 1);
    }
}

// Home and End jump to the first and the last spread; Page Down and Page
// Up turn towards the reader's next and previous page, as the arrows do.
TEST(ReadingLoop, HomeEndAndThePageKeysGoWhereTheReaderExpects) {
    struct Step {
        Key key;
        int leftPage;  // once the key has been let go and any turn ended
    };
    struct Case {
        const char* what;
        int lastPage;
        TReadingDirection direction;
        std::vector<Step> steps;
    } cases[] = {
        {"ten pages", 9, TReadingDirection::RightReading,
         {{Key::End, 8}, {Key::PageUp, 6}, {Key::Home, 0}, {Key::PageDown, 2}, {Key::PageUp, 0}}},
        {"left-reading, odd count", 10, TReadingDirection::LeftReading,
         {{Key::PageDown, 2}, {Key::End, 10}, {Key::PageDown, 10}, {Key::Home, 0}, {Key::PageUp, 0}}},
        {"one page", 0, TReadingDirection::RightReading, {{Key::End, 0}, {Key::PageDown, 0}, {Key::Home, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookFixture f;
        TableBook(f.form, c.lastPage, c.direction);
        TForm1TestAccess::Settings(f.form).PageSpeed = 1000;  // each phase takes one frame
        std::map<int, int> expected;       // frame -> left page
        int frame = 1;
        for (const Step& step : c.steps) {
            f.machine.AtFrame(frame, Input::Press(step.key));
            f.machine.AtFrame(frame + 1, Input::Release(step.key));
            expected[frame + 9] = step.leftPage;
            frame += 10;
        }
        f.machine.AtFrame(frame, Input::Press(Key::Escape));
        const std::vector<Frame> frames = Record(f);
        for (const auto& [at, leftPage] : expected) {
            ASSERT_LT(static_cast<std::size_t>(at), frames.size());
            EXPECT_EQ(frames[static_cast<std::size_t>(at)].leftPage, leftPage) << "frame " << at;
            EXPECT_FALSE(frames[static_cast<std::size_t>(at)].turning);
        }
    }
}

}  // namespace
}  // namespace folivo
