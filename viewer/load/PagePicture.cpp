/*
 * Decodes a page image together with its full size and orientation, and lays it back in the file's
 * layout for rows measured that way. RowGivesStoredSize must hold before AsStored is called,
 * because AsStored swaps width and height whatever the orientation.
 */
#include "viewer/load/PagePicture.h"

#include "core/image/ExifOrientation.h"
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
    // A failed load keeps its outcome and reason; the sizes stay 0, so ScaleX and ScaleY give 1.
    if (load.outcome != PictureLoad::Decoded) return picture;
    picture.fullWidth = load.fullWidth;
    picture.fullHeight = load.fullHeight;
    picture.orientation = load.orientation;
    return picture;
}

bool RowGivesStoredSize(const PagePicture& picture, int rowWidth, int rowHeight) {
    // An upright 1200 × 1700 picture matches a row of 1700 × 1200. A square one is refused, as its
    // row reads the same either way.
    return picture.outcome == PictureLoad::Decoded && SwapsSides(picture.orientation) &&
           picture.fullWidth != picture.fullHeight && rowWidth == picture.fullHeight && rowHeight == picture.fullWidth;
}

PagePicture AsStored(const PagePicture& picture) {
    PagePicture stored;
    stored.outcome = picture.outcome;
    stored.reason = picture.reason;
    stored.pixels = picture.pixels;
    TurnToStored(stored.pixels, picture.orientation);
    // orientation stays 1, so the result never passes RowGivesStoredSize again.
    stored.fullWidth = picture.fullHeight;
    stored.fullHeight = picture.fullWidth;
    return stored;
}

}  // namespace folivo
