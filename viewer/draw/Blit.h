#pragma once

#include <cstdint>

#include "viewer/graphics/Rect.h"
#include "viewer/graphics/Surface.h"

namespace folivo {

// What happens to a destination that reaches past the target surface.
enum class BlitClip {
    Reject,  // nothing is drawn (the window's back buffer has no clip list)
    Cut,     // the destination is cut at the edges, the source in proportion
};

struct BlitOptions {
    BlitClip clip = BlitClip::Reject;
    bool keyed = false;
    std::uint32_t key = 0;  // with keyed: source pixels equal to it are skipped
    // Shrunk by area averaging, every destination pixel the mean of the
    // stored pixels it covers, rather than by dropping rows and columns
    // (unkeyed only): how a page is drawn smaller than it is stored.
    bool averaged = false;
};

// Copies the source rectangle of src onto the destination rectangle of
// dst, stretched by nearest neighbour when the sizes differ (or averaged,
// where asked, when it is drawn smaller both ways). Rectangles are
// in logical pixels, right and bottom exclusive. An empty rectangle, or a
// source rectangle not wholly inside src, draws nothing.
void StretchBlit(const Surface& src, const TRect& source, Surface& dst, const TRect& destination,
                 const BlitOptions& options);

}  // namespace folivo
