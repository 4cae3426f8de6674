#include "viewer/load/PagePicture.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/image/AreaScale.h"

namespace folivo {

namespace {

std::mutex& PlugInLock() {
    static std::mutex lock;
    return lock;
}

// The largest DCT scaling divisor that still leaves at least `scale` of
// the picture's pixels.
int JpegDivisorFor(double scale) {
    for (int divisor : {8, 4, 2})
        if (1.0 / divisor >= scale) return divisor;
    return 1;
}

}  // namespace

PagePicture DecodePagePicture(std::string_view path, TSusiePlugIn& plugIns, double scaleX, double scaleY) {
    scaleX = std::clamp(scaleX, 0.0, 1.0);
    scaleY = std::clamp(scaleY, 0.0, 1.0);
    PagePicture picture;
    int divisor = 1;
    if (PictureDecoderFor(path) == PictureDecoder::Jpeg) {
        divisor = JpegDivisorFor(std::max(scaleX, scaleY));
    }

    PictureLoad load;
    if (PictureDecoderFor(path) == PictureDecoder::PlugIn) {
        std::lock_guard lock(PlugInLock());
        load = LoadPictureFile(path, plugIns, picture.pixels);
    } else {
        load = LoadPictureFile(path, plugIns, picture.pixels, divisor);
    }
    picture.outcome = load.outcome;
    picture.reason = load.reason;
    if (load.outcome != PictureLoad::Decoded) return picture;

    picture.fullWidth = load.fullWidth;
    picture.fullHeight = load.fullHeight;
    const int width = std::max(1, static_cast<int>(std::ceil(picture.fullWidth * scaleX)));
    const int height = std::max(1, static_cast<int>(std::ceil(picture.fullHeight * scaleY)));
    if (width < picture.pixels.Width() || height < picture.pixels.Height())
        picture.pixels = AreaDownscale(picture.pixels, std::min(width, picture.pixels.Width()),
                                       std::min(height, picture.pixels.Height()));
    return picture;
}

}  // namespace folivo
