#pragma once

// The pictures laid over the display cut around a rectangle of it, such as
// a menu's panel drawn on the back buffer: the pages around the panel stay
// at the display's pixels while the panel shows through where it is.

#include <memory>
#include <optional>
#include <vector>

#include "viewer/graphics/Rect.h"
#include "viewer/graphics/Surface.h"
#include "viewer/platform/Platform.h"

namespace folivo {

class TPicturesAround {
public:
    // The pieces of `pictures` outside `covered` (display pixels), copied,
    // so that they outlive the pictures they were cut from. Cut again only
    // for another rectangle, or after Forget.
    const std::vector<PictureOnDisplay>& Cut(const std::vector<PictureOnDisplay>& pictures, const TRect& covered);
    // The pictures they were cut from have changed.
    void Forget();

private:
    void Piece(const PictureOnDisplay& from, int left, int top, int right, int bottom);

    std::optional<TRect> covered_;
    std::vector<std::unique_ptr<Surface>> pieces_;
    std::vector<PictureOnDisplay> placed_;
};

}  // namespace folivo
