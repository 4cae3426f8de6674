#pragma once

#include <string>
#include <string_view>

#include "core/image/Bitmap.h"

namespace folivo {

class TPathResolver;
class TSusiePlugIn;

// Which decoder reads a picture file first: ".bmp" and ".jpg" (any case)
// our own decoders, every other extension (".jpeg" too) the plug-ins.
// LoadPictureFile also hands the plug-ins a ".bmp" or ".jpg" that our own
// decoder cannot read, since such a file is often another format misnamed.
enum class PictureDecoder { Bmp, Jpeg, PlugIn };
PictureDecoder PictureDecoderFor(std::string_view path);

struct PictureLoad {
    enum Outcome {
        Missing,    // no such file
        Decoded,    // the bitmap holds the picture
        Undecoded,  // the file exists, but no decoder could read it
    };
    Outcome outcome = Missing;
    std::string reason;  // why it was not decoded (UTF-8, for the user)
    // The picture's size in the file, which a scaled decode shrinks.
    int fullWidth = 0;
    int fullHeight = 0;
    // The EXIF orientation the picture was turned upright from (1 to 8);
    // the full size is the upright one.
    int orientation = 1;
};

// Reads a picture file named by a Windows path into the bitmap.
// jpegScaleDenominator (1, 2, 4 or 8) lets a JPEG decode at a fraction of
// its size. The path is resolved once, through the load's resolver when
// one is given.
PictureLoad LoadPictureFile(std::string_view windowsPath, TSusiePlugIn& plugIns, TBitmap& bitmap,
                            int jpegScaleDenominator = 1);
PictureLoad LoadPictureFile(TPathResolver& resolver, std::string_view windowsPath, TSusiePlugIn& plugIns,
                            TBitmap& bitmap, int jpegScaleDenominator = 1);

// The same, shrunk by area averaging to scaleX × scaleY (at most 1) of
// its size in the file, each side rounded up; a JPEG is shrunk as it is
// decoded (DecodeJpegShrunk). The size in the file is always given.
PictureLoad LoadShrunkPictureFile(std::string_view windowsPath, TSusiePlugIn& plugIns, TBitmap& bitmap,
                                  double scaleX, double scaleY);
PictureLoad LoadShrunkPictureFile(TPathResolver& resolver, std::string_view windowsPath, TSusiePlugIn& plugIns,
                                  TBitmap& bitmap, double scaleX, double scaleY);

}  // namespace folivo
