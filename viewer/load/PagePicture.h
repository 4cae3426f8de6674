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

    double ScaleX() const { return fullWidth > 0 ? static_cast<double>(pixels.Width()) / fullWidth : 1.0; }
    double ScaleY() const { return fullHeight > 0 ? static_cast<double>(pixels.Height()) / fullHeight : 1.0; }
};

// Decodes a page image (Windows path) and shrinks it by scaleX and scaleY
// (at most 1) with area averaging; a JPEG is shrunk as it is decoded.
// Runs on any thread: the plug-in host asks its plug-ins one at a time.
PagePicture DecodePagePicture(std::string_view path, TSusiePlugIn& plugIns, double scaleX = 1.0, double scaleY = 1.0);
// The same, resolving the path through the load's resolver.
PagePicture DecodePagePicture(TPathResolver& resolver, std::string_view path, TSusiePlugIn& plugIns,
                              double scaleX = 1.0, double scaleY = 1.0);

}  // namespace folivo
