/*
 * Tests the spacing of frames with made-up times, so nothing here sleeps. PresentInterval turns a
 * rate into an interval, NextPresentSlot finds the time for a frame from the slot before it, and
 * PresentPacer keeps that slot between calls. TakeSlot books a frame and answers how long to wait
 * for it; TakeSlotIfDue books it only when its time has come, and a refusal leaves the slot as it
 * was.
 */
#include "viewer/platform/qt/PresentPacer.h"

#include <gtest/gtest.h>

namespace folivo {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// An arbitrary base, as the tests depend only on distances from it.
const PacerClock::time_point kStart{std::chrono::seconds(1000)};

TEST(PresentInterval, IsASecondDividedByTheRate) {
    // A 60th of a second is 16,666,666.67 ns; the fraction is cut off.
    EXPECT_EQ(PresentInterval(60), nanoseconds(16'666'666));
    EXPECT_EQ(PresentInterval(50), milliseconds(20));
    EXPECT_EQ(PresentInterval(1), std::chrono::seconds(1));
}

TEST(PresentInterval, ZeroRateMeansUnpaced) {
    EXPECT_EQ(PresentInterval(0), PacerClock::duration::zero());
    EXPECT_EQ(PresentInterval(-5), PacerClock::duration::zero());
}

TEST(NextPresentSlot, FirstPresentGoesAtOnce) {
    EXPECT_EQ(NextPresentSlot(std::nullopt, kStart, milliseconds(20)), kStart);
}

TEST(NextPresentSlot, EarlyPresentWaitsForTheInterval) {
    EXPECT_EQ(NextPresentSlot(kStart, kStart + milliseconds(5), milliseconds(20)), kStart + milliseconds(20));
}

TEST(NextPresentSlot, LatePresentGoesAtOnce) {
    EXPECT_EQ(NextPresentSlot(kStart, kStart + milliseconds(35), milliseconds(20)), kStart + milliseconds(35));
}

TEST(PresentPacer, WaitsOutTheRestOfEachInterval) {
    PresentPacer pacer(50);
    EXPECT_EQ(pacer.TakeSlot(kStart), PacerClock::duration::zero());
    EXPECT_EQ(pacer.TakeSlot(kStart + milliseconds(4)), milliseconds(16));
    // The frame before was booked for 20 ms, so this one belongs at 40 ms and waits the full 20.
    EXPECT_EQ(pacer.TakeSlot(kStart + milliseconds(20)), milliseconds(20));
}

TEST(PresentPacer, OversleepingIsMadeUpByTheNextFrame) {
    PresentPacer pacer(50);
    pacer.TakeSlot(kStart);
    // Slept past the 20 ms slot by 3 ms; the next slot stays at 40 ms.
    EXPECT_EQ(pacer.TakeSlot(kStart + milliseconds(5)), milliseconds(15));
    // Counted from the slot booked at 20 ms and not from waking at 23 ms, which leaves 17 ms and
    // keeps late wake-ups from adding up.
    EXPECT_EQ(pacer.TakeSlot(kStart + milliseconds(23)), milliseconds(17));
}

TEST(PresentPacer, ASlowFrameRestartsTheCount) {
    PresentPacer pacer(50);
    pacer.TakeSlot(kStart);
    // The slot at 20 ms is long past, so the frame goes now and the count restarts at 100 ms. The
    // next slot is then 120 ms, 19 ms after the call at 101.
    EXPECT_EQ(pacer.TakeSlot(kStart + milliseconds(100)), PacerClock::duration::zero());
    EXPECT_EQ(pacer.TakeSlot(kStart + milliseconds(101)), milliseconds(19));
}

TEST(PresentPacer, AFrameAnsweringInputGoesAtOnceAndTheNextKeepsTheIntervalFromIt) {
    PresentPacer pacer(50);
    pacer.TakeSlot(kStart);
    // The true argument skips the wait, yet the frame is still booked, at 5 ms; the slot after it
    // is 25 ms, 19 ms from the call at 6.
    EXPECT_EQ(pacer.TakeSlot(kStart + milliseconds(5), true), PacerClock::duration::zero());
    EXPECT_EQ(pacer.NextSlot(), kStart + milliseconds(25));
    EXPECT_EQ(pacer.TakeSlot(kStart + milliseconds(6)), milliseconds(19));
}

TEST(PresentPacer, TheNextSlotIsOneIntervalAfterTheLastFrame) {
    PresentPacer pacer(50);
    // Before the first frame there is no slot to name, and a pacer with rate 0 has none either.
    EXPECT_EQ(pacer.NextSlot(), std::nullopt);
    pacer.TakeSlot(kStart + milliseconds(3));
    EXPECT_EQ(pacer.NextSlot(), kStart + milliseconds(23));
    EXPECT_EQ(PresentPacer(0).NextSlot(), std::nullopt);
}

// Frames that come sooner than the interval after the last one shown are
// not due; the first at or after it is, and counts from its own time.
TEST(PresentPacer, OnlyAFrameAnIntervalAfterTheLastShownIsDue) {
    PresentPacer pacer(50);
    EXPECT_TRUE(pacer.TakeSlotIfDue(kStart));
    EXPECT_FALSE(pacer.TakeSlotIfDue(kStart + milliseconds(1)));
    EXPECT_FALSE(pacer.TakeSlotIfDue(kStart + milliseconds(19)));
    // Late for the slot at 20 ms, so counting goes on from 27 ms: 46 is one millisecond early and
    // 47 is due.
    EXPECT_TRUE(pacer.TakeSlotIfDue(kStart + milliseconds(27)));
    EXPECT_FALSE(pacer.TakeSlotIfDue(kStart + milliseconds(46)));
    EXPECT_TRUE(pacer.TakeSlotIfDue(kStart + milliseconds(47)));
    EXPECT_TRUE(PresentPacer(0).TakeSlotIfDue(kStart));
}

TEST(PresentPacer, UnpacedNeverWaits) {
    PresentPacer pacer(0);
    EXPECT_EQ(pacer.TakeSlot(kStart), PacerClock::duration::zero());
    EXPECT_EQ(pacer.TakeSlot(kStart), PacerClock::duration::zero());
}

}  // namespace
}  // namespace folivo
