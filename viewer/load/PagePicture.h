#pragma once

#include <string>
#include <string_view>

#include "core/image/Bitmap.h"
#include "core/image/PictureFile.h"

namespace folivo {

class TPathResolver;
class TSusiePlugIn;

// A page image as the draw screen takes it: the whole picture, possibly
// shrunk, with the size it has in the file. Page rectangles are always in
// the file's pixels.
struct PagePicture {
    PictureLoad::Outcome outcome = PictureLoad::Missing;
    std::string reason;  // why it was not decoded
    TBitmap pixels;
    int fullWidth = 0;
    int fullHeight = 0;
    // The EXIF orientation it was turned upright from.
    int orientation = 1;

    double ScaleX() const { return fullWidth > 0 ? static_cast<double>(pixels.Width()) / fullWidth : 1.0; }
    double ScaleY() const { return fullHeight > 0 ? static_cast<double>(pixels.Height()) / fullHeight : 1.0; }
};

// Whether a book row of rowWidth × rowHeight was written for the picture
// as its file stores it: a book made before pages were turned upright
// gives a picture stored on its side its stored size, and its rectangles
// (a spread cut at Left) are of the stored picture. Such a row is exactly
// the upright picture's size turned on its side.
bool RowGivesStoredSize(const PagePicture& picture, int rowWidth, int rowHeight);

// The picture laid back as its file stores it, so that such a row shows
// what it showed when the book was made, nothing cut.
PagePicture AsStored(const PagePicture& picture);

// Decodes a page image (Windows path) and shrinks it by scaleX and scaleY
// (at most 1) with area averaging; a JPEG is shrunk as it is decoded.
// Runs on any thread: the plug-in host asks its plug-ins one at a time.
PagePicture DecodePagePicture(std::string_view path, TSusiePlugIn& plugIns, double scaleX = 1.0, double scaleY = 1.0);
// The same, resolving the path through the load's resolver.
PagePicture DecodePagePicture(TPathResolver& resolver, std::string_view path, TSusiePlugIn& plugIns,
                              double scaleX = 1.0, double scaleY = 1.0);

}  // namespace folivo
