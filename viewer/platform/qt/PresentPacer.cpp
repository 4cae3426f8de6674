/*
 * Turns a rate into an interval and spaces frames by the last slot taken, the one state both ways
 * of asking share. TakeSlot grants a slot every time and returns the wait before it; TakeSlotIfDue
 * refuses an early frame and then leaves the last slot as it was.
 */
#include "viewer/platform/qt/PresentPacer.h"

#include <algorithm>

namespace folivo {

PacerClock::duration PresentInterval(int presentsPerSecond) {
    if (presentsPerSecond <= 0) return PacerClock::duration::zero();
    return std::chrono::duration_cast<PacerClock::duration>(std::chrono::seconds(1)) / presentsPerSecond;
}

PacerClock::time_point NextPresentSlot(std::optional<PacerClock::time_point> previousSlot, PacerClock::time_point now,
                                       PacerClock::duration interval) {
    if (!previousSlot) return now;
    // With an interval of 16 and a previous slot at 100, asking at 110 gives 116, and asking at
    // 130 gives 130.
    return std::max(now, *previousSlot + interval);
}

PacerClock::duration PresentPacer::TakeSlot(PacerClock::time_point now, bool answersInput) {
    if (interval_ == PacerClock::duration::zero()) return PacerClock::duration::zero();
    const auto slot = answersInput ? now : NextPresentSlot(previousSlot_, now, interval_);
    previousSlot_ = slot;
    return slot - now;
}

std::optional<PacerClock::time_point> PresentPacer::NextSlot() const {
    if (!previousSlot_ || interval_ == PacerClock::duration::zero()) return std::nullopt;
    return *previousSlot_ + interval_;
}

bool PresentPacer::TakeSlotIfDue(PacerClock::time_point now) {
    if (previousSlot_ && interval_ != PacerClock::duration::zero() && now < *previousSlot_ + interval_) return false;
    previousSlot_ = now;
    return true;
}

}  // namespace folivo
