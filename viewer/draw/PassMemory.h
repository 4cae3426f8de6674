#pragma once

// What a screen's loop keeps from one pass to the next to tell a pass that
// changed nothing on the display: the frame it presented, and the counts of
// presents and events when the pass ended.

#include <cstdint>
#include <vector>

#include "viewer/graphics/Surface.h"
#include "viewer/platform/Platform.h"

namespace folivo {

// Tells a frame that only repeats the one before it: the same back-buffer
// pixels with the same pictures laid over them at the same places.
class FrameRepeat {
public:
    // Whether this frame is the one last given; it is kept for the next call.
    bool Repeats(const Surface& backBuffer, const std::vector<PictureOnDisplay>& pictures);
    // The next frame repeats nothing.
    void Forget() { held_ = false; }

private:
    bool held_ = false;
    Surface last_;
    std::vector<PictureOnDisplay> lastPictures_;
};

struct TPassMemory {
    std::uint64_t events = 0;
    std::uint64_t presents = 0;
    FrameRepeat frame;
};

}  // namespace folivo
