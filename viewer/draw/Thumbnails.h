#pragma once

// Thumbnails at the display's own pixels: on a display larger than the
// back buffer, a page shown small (the index's cells) is averaged down from
// its page surface straight to the display pixels it covers, instead of
// being shown as the back buffer's few pixels repeated.

#include <map>
#include <memory>
#include <tuple>

#include "viewer/graphics/Rect.h"
#include "viewer/graphics/Surface.h"

namespace folivo {

class TThumbnails {
public:
    // The part `source` of page p's surface averaged down to width ×
    // height; made once, and kept until Forget.
    const Surface* Get(int p, const Surface& page, const TRect& source, int width, int height);
    // The page surfaces have changed, or the thumbnails are no longer shown.
    void Forget() { made_.clear(); }

private:
    using Key = std::tuple<int, int, int, int, int, int, int>;
    std::map<Key, std::unique_ptr<Surface>> made_;
};

}  // namespace folivo
