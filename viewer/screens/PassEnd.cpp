/*
 * Chooses between waiting for events and merely handling them, by comparing this pass with what
 * the previous call left in the screen's PassMemory.
 */
#include "viewer/screens/PassEnd.h"

namespace folivo {

void EndPass(const TScreenServices& services, const TPassEnd& end) {
    TDrawScreen& screen = services.screen;
    TPassMemory& memory = screen.PassMemory;
    const std::uint64_t events = services.machine.EventsSeen();
    const std::uint64_t presents = screen.Presents();
    const bool quiet = events == memory.events;
    // With 41 remembered, 42 passes; 43 means something else presented too.
    const bool onePresent = presents == memory.presents + 1;
    memory.events = events;
    memory.presents = presents;
    bool still = false;
    if (end.moving || !onePresent || !screen.BackBuffer) {
        memory.frame.Forget();
    } else {
        // Repeats comes first so that it runs even after an event; behind quiet, && would skip it.
        still = memory.frame.Repeats(*screen.BackBuffer, screen.PicturesPresented()) && quiet;
    }
    if (still) {
        services.machine.WaitForEvents(end.dueTick);
    } else {
        services.machine.ProcessMessages();
    }
}

}  // namespace folivo
