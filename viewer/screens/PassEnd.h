#pragma once

// How a pass of a screen's loop ends: with the handlers of the input that
// came, and, where the pass changed nothing on the display, with a wait for
// the next input or the next time something is due. A still page then costs
// no processor time, and a key still starts its pass at once.

#include <cstdint>
#include <optional>

#include "viewer/screens/Screen.h"

namespace folivo {

// What the pass knows about the frames to come.
struct TPassEnd {
    // The next frame differs from this one without any input: an animation
    // runs, a held button repeats, or work in the background has results
    // still to show (it may instead wake the machine when they are ready).
    bool moving = false;
    // The tick count at which a timer makes the next change; none when no
    // timer runs.
    std::optional<std::uint32_t> dueTick;

    static TPassEnd Moving(bool moving) {
        TPassEnd end;
        end.moving = moving;
        return end;
    }
    static TPassEnd DueAt(std::uint32_t tick) {
        TPassEnd end;
        end.dueTick = tick;
        return end;
    }
};

// The last step of every pass. The loop waits only when this pass presented
// exactly one frame, the same as the pass before it, with no event between
// them and nothing moving: so a change of state shows in the frame after it
// before the loop may rest, and a screen run inside the pass (a menu, the
// shelf, a load) never leaves its last frame standing in for this one's.
void EndPass(const TScreenServices& services, const TPassEnd& end = {});

}  // namespace folivo
