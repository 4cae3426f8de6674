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
    return std::max(now, *previousSlot + interval);
}

PacerClock::duration PresentPacer::TakeSlot(PacerClock::time_point now) {
    if (interval_ == PacerClock::duration::zero()) return PacerClock::duration::zero();
    const auto slot = NextPresentSlot(previousSlot_, now, interval_);
    previousSlot_ = slot;
    return slot - now;
}

}  // namespace folivo
