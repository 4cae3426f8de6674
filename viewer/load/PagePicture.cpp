#include "viewer/load/PagePicture.h"

#include "core/locate/PathResolver.h"

namespace folivo {

PagePicture DecodePagePicture(std::string_view path, TSusiePlugIn& plugIns, double scaleX, double scaleY) {
    TPathResolver resolver;
    return DecodePagePicture(resolver, path, plugIns, scaleX, scaleY);
}

PagePicture DecodePagePicture(TPathResolver& resolver, std::string_view path, TSusiePlugIn& plugIns, double scaleX,
                              double scaleY) {
    PagePicture picture;
    const PictureLoad load = LoadShrunkPictureFile(resolver, path, plugIns, picture.pixels, scaleX, scaleY);
    picture.outcome = load.outcome;
    picture.reason = load.reason;
    if (load.outcome != PictureLoad::Decoded) return picture;
    picture.fullWidth = load.fullWidth;
    picture.fullHeight = load.fullHeight;
    return picture;
}

}  // namespace folivo
