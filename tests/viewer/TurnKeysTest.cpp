#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "BookFixture.h"
#include "ReadingRecord.h"
#include "viewer/screens/ReadingLoop.h"

namespace folivo {
namespace {

using testing::BookFixture;
using testing::CountTurns;
using testing::Frame;
using testing::Record;
using testing::TableBook;
using Input = HeadlessPlatform::Input;

// Every press of a key that moves through the book is a move of its own,
// queued behind the turn running, however quickly the presses come: a
// turn here takes about 280 ms, the presses come 100 ms apart.
TEST(TurnKeys, EveryPressIsATurnQueuedBehindTheOneRunning) {
    struct Press {
        Key key;
        std::uint32_t tick;
    };
    const auto tenOf = [](Key key, std::uint32_t from) {
        std::vector<Press> presses;
        for (std::uint32_t k = 0; k < 10; ++k) presses.push_back({key, from + 100 * k});
        return presses;
    };
    std::vector<Press> endThenBack = tenOf(Key::PageUp, 200);
    endThenBack.insert(endThenBack.begin(), {Key::End, 100});
    struct Case {
        const char* what;
        int lastPage;
        TReadingDirection direction;
        std::vector<Press> presses;
        int turns;
        int leftPage;  // once every press has been acted on
    } cases[] = {
        {"ten Page Down", 29, TReadingDirection::RightReading, tenOf(Key::PageDown, 100), 10, 20},
        {"ten Right, right-reading", 29, TReadingDirection::RightReading, tenOf(Key::Right, 100), 10, 20},
        {"ten Left, left-reading", 29, TReadingDirection::LeftReading, tenOf(Key::Left, 100), 10, 20},
        {"End, then ten Page Up", 29, TReadingDirection::RightReading, endThenBack, 10, 8},
        {"presses past the end are dropped", 5, TReadingDirection::RightReading, tenOf(Key::PageDown, 100), 2, 4},
        {"Home during two turns acts after them",
         29,
         TReadingDirection::RightReading,
         {{Key::PageDown, 100}, {Key::PageDown, 150}, {Key::Home, 200}, {Key::PageDown, 250}},
         3,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookFixture f;
        TableBook(f.form, c.lastPage, c.direction);
        TForm1TestAccess::Settings(f.form).PageSpeed = 40;
        for (const Press& press : c.presses) {
            f.machine.AtTick(press.tick, Input::Press(press.key));
            f.machine.AtTick(press.tick + 30, Input::Release(press.key));
        }
        f.machine.AtTick(6000, Input::Press(Key::Escape));
        const std::vector<Frame> frames = Record(f);
        EXPECT_EQ(CountTurns(frames).count, c.turns);
        ASSERT_FALSE(frames.empty());
        EXPECT_FALSE(frames.back().turning);
        EXPECT_EQ(frames.back().leftPage, c.leftPage);
    }
}

// Presses made before the book was open (on the title screen, say) are
// no turns in it.
TEST(TurnKeys, PressesBeforeTheBookOpenedTurnNothing) {
    BookFixture f;
    TableBook(f.form, 29, TReadingDirection::RightReading);
    TForm1TestAccess::Mouse(f.form).KeysPressed = {Key::PageDown, Key::PageDown};
    f.machine.AtTick(500, Input::Press(Key::Escape));
    const std::vector<Frame> frames = Record(f);
    EXPECT_EQ(CountTurns(frames).count, 0);
}

// A display that takes longer to show each frame (a large one does) gets
// fewer frames of a turn, not a slower turn: the turn takes the same time
// whatever each frame costs.
TEST(TurnTime, ATurnTakesTheSameTimeHoweverLongEachFrameTakesToShow) {
    const auto turnTicks = [](double frameMilliseconds) {
        BookFixture f;
        TableBook(f.form, 29, TReadingDirection::RightReading);
        TForm1TestAccess::Settings(f.form).PageSpeed = 20;
        f.machine.SetPresentInterval(frameMilliseconds);
        f.machine.AtTick(100, Input::Press(Key::PageDown));
        f.machine.AtTick(130, Input::Release(Key::PageDown));
        f.machine.AtTick(3000, Input::Press(Key::Escape));
        std::optional<std::uint32_t> began, ended;
        f.machine.OnPresent([&](const Surface&, int) {
            const bool turning = f.form.Reading().TurnDirection != TTurnDirection::None;
            if (turning && !began) began = f.machine.TickCount();
            if (!turning && began && !ended) ended = f.machine.TickCount();
        });
        EXPECT_THROW(f.Read(), ProcessEnded);
        EXPECT_TRUE(began && ended);
        return began && ended ? static_cast<int>(*ended - *began) : 0;
    };
    const int atTheRate = turnTicks(1000.0 / 60);
    EXPECT_GT(atTheRate, 400);  // 32 steps of 20 pixels
    // A frame may take a part of a refresh more than a whole number of them
    // (a 4K frame takes 20-35 ms): those parts add up to frames too.
    for (const double frame : {1400.0 / 60, 2000.0 / 60, 2500.0 / 60, 3000.0 / 60}) {
        SCOPED_TRACE(frame);
        // Each fold and each opening ends on a frame of its own: within two
        // of the slower frames (twice as long without them counted).
        EXPECT_NEAR(turnTicks(frame), atTheRate, 2 * frame + 1);
    }
}

}  // namespace
}  // namespace folivo
