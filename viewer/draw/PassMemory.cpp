/*
 * Recognises a frame identical to the last one by keeping a copy of its pixels and its list of
 * pictures. Any difference replaces both copies, so the next frame is compared with this one.
 */
#include "viewer/draw/PassMemory.h"

#include <algorithm>
#include <cstring>

namespace folivo {

namespace {

// Pictures are matched by pointer, position and order, not by their pixels.
bool SamePlaces(const std::vector<PictureOnDisplay>& a, const std::vector<PictureOnDisplay>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const PictureOnDisplay& p, const PictureOnDisplay& q) {
        return p.picture == q.picture && p.x == q.x && p.y == q.y;
    });
}

}  // namespace

bool FrameRepeat::Repeats(const Surface& backBuffer, const std::vector<PictureOnDisplay>& pictures) {
    const bool sameSize = last_.StoredWidth() == backBuffer.StoredWidth() &&
                          last_.StoredHeight() == backBuffer.StoredHeight() &&
                          last_.Width() == backBuffer.Width() && last_.Height() == backBuffer.Height();
    // The cheap tests come first, and memcmp relies on sameSize because it reads the same byte
    // count from both surfaces.
    if (held_ && sameSize && SamePlaces(lastPictures_, pictures) &&
        std::memcmp(last_.Data(), backBuffer.Data(), backBuffer.ByteSize()) == 0)
        return true;
    if (!sameSize) last_ = Surface(backBuffer.Width(), backBuffer.Height(), backBuffer.StoredWidth(),
                                   backBuffer.StoredHeight());
    std::memcpy(last_.Data(), backBuffer.Data(), backBuffer.ByteSize());
    lastPictures_ = pictures;
    held_ = true;
    return false;
}

}  // namespace folivo
