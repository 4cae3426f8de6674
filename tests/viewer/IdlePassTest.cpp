// A screen with nothing moving waits for input instead of drawing: a still
// page, the title and a slideshow between its turns present no frames, while
// a key, the pointer and the timer are answered the moment they come.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "BookFixture.h"
#include "FormRun.h"
#include "ViewerFixture.h"
#include "viewer/screens/PassEnd.h"

namespace folivo {
namespace {

using testing::BookFixture;
using testing::FakeHost;
using testing::FormRun;
using Input = HeadlessPlatform::Input;

constexpr std::uint32_t kMinute = 60000;

// A book of `lastPage` + 1 pages of 400 × 300 with no page surfaces.
void TableBook(TForm1& form, int lastPage) {
    TBook& book = TForm1TestAccess::Book(form);
    for (int i = 0; i <= lastPage + 1; ++i) book.SetPage(i, {0, 0, 400, 300});
    book.LastPage = lastPage;
    book.ReadingDirection = TReadingDirection::LeftReading;
    TForm1TestAccess::SetScreenMode(form, TScreenMode::Reading);
}

// The pass ends on their own: one draw screen, the same frame unless a case
// draws another, and the pass memory carried from one call to the next.
struct PassEnds {
    PassEnds() {
        screen.DisplayKind = TDisplayKind::Window;
        screen.Init();
        host.machine.SetPresentInterval(10);
        host.machine.SetWaitsForInput(true);
    }
    // A pass: draws (the colour), presents, ends.
    void Pass(std::uint32_t colour, const TPassEnd& end = {}) {
        screen.BackBuffer->Fill(colour);
        PresentFrame();
        EndPass(services, end);
    }
    void PresentFrame() { screen.Blit(0, 0, 640, 480, 0, 0, 0, 0, 0, TBlitMode::Present); }

    FakeHost host;
    TDrawScreen screen{host};
    TMouseState mouse;
    TScreenServices services{host.machine, screen, mouse};
};

TEST(PassEnd, OnlyTheSecondOfTwoEqualFramesWithNothingBetweenWaits) {
    PassEnds t;
    auto& host = t.host;
    host.machine.AtTick(1000, Input::Move(1, 1));
    t.Pass(0xFF000001);
    t.Pass(0xFF000001);
    EXPECT_EQ(host.machine.IdleWaits(), 1);
    EXPECT_EQ(host.machine.TickCount(), 1000u) << "the wait did not run to the input";

    // The input that ended the wait: the pass after it does not wait, even
    // with the frame unchanged; the one after that does.
    host.machine.AtTick(3000, Input::Move(2, 2));
    t.Pass(0xFF000001);
    EXPECT_EQ(host.machine.IdleWaits(), 1);
    t.Pass(0xFF000001);
    EXPECT_EQ(host.machine.IdleWaits(), 2);
    EXPECT_EQ(host.machine.TickCount(), 3000u);
}

TEST(PassEnd, NoWaitWhileAnythingCanStillChangeTheFrame) {
    const struct {
        const char* what;
        std::function<void(PassEnds&)> secondPass;
    } cases[] = {
        {"another frame", [](PassEnds& t) { t.Pass(0xFF000002); }},
        {"an animation", [](PassEnds& t) { t.Pass(0xFF000001, TPassEnd::Moving(true)); }},
        {"a screen run inside the pass",
         [](PassEnds& t) {
             t.screen.BackBuffer->Fill(0xFF000001);
             t.PresentFrame();
             t.PresentFrame();
             EndPass(t.services);
         }},
        {"a dialog", [](PassEnds& t) {
             t.host.machine.MessageBox("x", "y", MessageIcon::None, MessageButtons::Ok);
             t.Pass(0xFF000001);
         }},
        {"a wake-up", [](PassEnds& t) {
             t.host.machine.WakeUp();
             t.Pass(0xFF000001);
         }},
        {"a timer due already", [](PassEnds& t) { t.Pass(0xFF000001, TPassEnd::DueAt(t.host.machine.TickCount())); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PassEnds t;
        t.Pass(0xFF000001);
        c.secondPass(t);
        EXPECT_EQ(t.host.machine.IdleWaits(), 0);
    }
}

TEST(PassEnd, AWaitRunsToTheDueTickAndWithNothingToEndItFailsTheScript) {
    PassEnds t;
    auto& host = t.host;
    t.Pass(0xFF000001);
    t.Pass(0xFF000001, TPassEnd::DueAt(5000));
    EXPECT_EQ(host.machine.TickCount(), 5000u);
    EXPECT_EQ(host.machine.IdleFrames(), (5000 - 20) / 10);
    EXPECT_THROW(t.Pass(0xFF000001), ScriptExhausted);
}

// A minute on a page: after the frame that settled it, nothing is presented
// until the key, whose pass shows the turn begun in the same tick; the turn
// runs frame by frame and the page rests again.
TEST(IdleReading, AStillPagePresentsNothingAndAKeyTurnsAtOnce) {
    BookFixture f;
    f.machine.SetWaitsForInput(true);
    TableBook(f.form, 5);
    TForm1TestAccess::Settings(f.form).PageSpeed = 40;
    f.machine.AtTick(kMinute, Input::Press(Key::Left));
    f.machine.AtTick(kMinute + 50, Input::Release(Key::Left));
    f.machine.AtTick(2 * kMinute, Input::Press(Key::Escape));
    struct Shown {
        std::uint32_t tick;
        bool turning;
    };
    std::vector<Shown> shown;
    f.machine.OnPresent([&](const Surface&, int) {
        shown.push_back({f.machine.TickCount(), f.form.Reading().TurnDirection != TTurnDirection::None});
    });
    EXPECT_THROW(f.Read(), ProcessEnded);

    std::size_t beforeKey = 0;
    while (beforeKey < shown.size() && shown[beforeKey].tick < kMinute) ++beforeKey;
    EXPECT_LE(beforeKey, 2u) << "a still page kept presenting";
    ASSERT_LT(beforeKey, shown.size());
    EXPECT_LE(shown[beforeKey].tick, kMinute + 17) << "the key waited";
    EXPECT_TRUE(shown[beforeKey].turning);
    std::size_t turnFrames = 0;
    for (const Shown& s : shown) turnFrames += s.turning;
    EXPECT_GT(turnFrames, 5u) << "the turn did not run frame by frame";
    EXPECT_LE(shown.size() - beforeKey, turnFrames + 3) << "the page kept presenting after the turn";
    EXPECT_EQ(f.form.Reading().LeftPage, 2);
    EXPECT_GT(f.machine.IdleFrames(), 6000);
}

// The slideshow turns at the same ticks whether the loop waits between its
// turns or draws every pass; waiting, it presents only the turns.
TEST(IdleReading, TheSlideshowTurnsOnTimeBetweenWaits) {
    std::vector<std::vector<std::pair<std::uint32_t, int>>> runs;
    std::vector<int> presents;
    for (const bool waits : {false, true}) {
        BookFixture f;
        f.machine.SetWaitsForInput(waits);
        TableBook(f.form, 5);
        TForm1TestAccess::Settings(f.form).PageSpeed = 1000;
        TForm1TestAccess::ReadingState(f.form).AutoTurn = true;
        f.machine.SetClock(10000);
        std::vector<std::pair<std::uint32_t, int>> spreads;
        int lastLeft = 0;
        f.machine.OnPresent([&](const Surface&, int) {
            const TReadingState& r = f.form.Reading();
            if (r.TurnDirection == TTurnDirection::None && r.LeftPage != lastLeft)
                spreads.emplace_back(f.machine.TickCount(), lastLeft = r.LeftPage);
        });
        f.machine.AtTick(27000, Input::Press(Key::Escape));
        EXPECT_THROW(f.Read(), ProcessEnded);
        runs.push_back(spreads);
        presents.push_back(f.machine.Presents());
    }
    ASSERT_EQ(runs[1].size(), 5u);
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (std::size_t i = 0; i < runs[0].size(); ++i) {
        EXPECT_EQ(runs[1][i].second, runs[0][i].second);
        EXPECT_NEAR(static_cast<double>(runs[1][i].first), static_cast<double>(runs[0][i].first), 20.0);
    }
    EXPECT_GT(presents[0], 900);
    EXPECT_LT(presents[1], 60);
}

// On the title the pointer's highlight comes in the frame of the move that
// brings it, after the title had rested.
TEST(IdleTitle, TheTitleRestsAndHighlightsACaptionTheMomentThePointerComes) {
    FormRun run;
    run.machine.SetWaitsForInput(true);
    constexpr int cx = 320, cy = 240;
    run.machine.AtTick(kMinute, Input::Move(cx - 40, cy + 215));
    run.machine.AtTick(kMinute + 1000, Input::Press(Key::Escape));
    std::optional<std::uint32_t> firstRed;
    std::vector<std::uint32_t> ticks;
    run.machine.OnPresent([&](const Surface& frame, int) {
        ticks.push_back(run.machine.TickCount());
        int red = 0;
        for (int y = cy + 207; y < cy + 224; ++y)
            for (int x = cx - 63; x < cx - 18; ++x) {
                const std::uint32_t p = frame.At(x, y);
                red += ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) < 90;
            }
        if (red > 50 && !firstRed) firstRed = run.machine.TickCount();
    });
    EXPECT_EQ(run.Run(), 0);
    ASSERT_TRUE(firstRed.has_value()) << "no highlight";
    EXPECT_LE(*firstRed, kMinute + 17);
    EXPECT_LT(ticks.size(), 10u) << "the title kept presenting";
    EXPECT_GT(run.machine.IdleFrames(), 3000);
}

}  // namespace
}  // namespace folivo
