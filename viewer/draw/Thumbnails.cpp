/*
 * Makes scaled-down copies of page parts on first request and keeps them by page, source rectangle
 * and size. The key holds nothing of the pixels, so changed pages need Forget.
 */
#include "viewer/draw/Thumbnails.h"

#include "viewer/draw/Blit.h"

namespace folivo {

const Surface* TThumbnails::Get(int p, const Surface& page, const TRect& source, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    const Key key{p, source.Left, source.Top, source.Right, source.Bottom, width, height};
    std::unique_ptr<Surface>& made = made_[key];
    if (!made) {
        made = std::make_unique<Surface>(width, height);
        StretchBlit(page, source, *made, {0, 0, width, height}, BlitOptions{BlitClip::Cut, false, 0, true});
    }
    return made.get();
}

}  // namespace folivo
