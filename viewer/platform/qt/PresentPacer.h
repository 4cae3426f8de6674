#pragma once

// Keeps paced presents to at most a given number a second. Animations move
// so many pixels a frame, so this is what makes them take the same time on
// every machine, and it keeps the screen loops from spinning a core.

#include <chrono>
#include <optional>

namespace folivo {

using PacerClock = std::chrono::steady_clock;

// The interval between presents; zero for an unpaced rate (0 or less).
PacerClock::duration PresentInterval(int presentsPerSecond);

// When a present asked for at now may go: one interval after the previous
// one's slot. Slots follow each other rather than the actual wake-ups, so
// oversleeping one frame is made up by the next; a frame that comes later
// than its slot goes at once and starts the count again.
PacerClock::time_point NextPresentSlot(std::optional<PacerClock::time_point> previousSlot, PacerClock::time_point now,
                                       PacerClock::duration interval);

class PresentPacer {
public:
    explicit PresentPacer(int presentsPerSecond) : interval_(PresentInterval(presentsPerSecond)) {}

    // How long to wait before presenting at now; takes the slot. A frame
    // that answers input goes at once, so a key is answered within a frame
    // of its arrival; the frames after it keep the interval from it.
    PacerClock::duration TakeSlot(PacerClock::time_point now, bool answersInput = false);

    // When the next paced frame may go: the time to wait for input until,
    // rather than sleeping in the present; none before the first frame.
    std::optional<PacerClock::time_point> NextSlot() const;

    // Whether a frame may be shown at now without coming sooner than the
    // interval after the last one shown (a present then is coalesced with
    // the ones after it); if so, now becomes the last one shown.
    bool TakeSlotIfDue(PacerClock::time_point now);

private:
    PacerClock::duration interval_;
    std::optional<PacerClock::time_point> previousSlot_;
};

}  // namespace folivo
