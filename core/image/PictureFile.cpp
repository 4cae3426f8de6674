#include "core/image/PictureFile.h"

#include <algorithm>
#include <cmath>
#include <optional>


#include "core/book/FileKind.h"
#include "core/locate/PathResolver.h"
#include "core/image/AreaScale.h"
#include "core/image/BmpDecoder.h"
#include "core/image/ColourProfile.h"
#include "core/image/ExifOrientation.h"
#include "core/image/JpegDecoder.h"
#include "core/plugin/SusiePlugIn.h"
#include "core/text/Cp932.h"

namespace folivo {

PictureDecoder PictureDecoderFor(std::string_view path) {
    const std::string ext = FileExtOf(path);
    if (cp932::EqualsIgnoreAsciiCase(ext, ".bmp")) return PictureDecoder::Bmp;
    if (cp932::EqualsIgnoreAsciiCase(ext, ".jpg")) return PictureDecoder::Jpeg;
    return PictureDecoder::PlugIn;
}

namespace {

// How a JPEG is decoded: at 1/denominator by DCT scaling, or (denominator
// 0) shrunk to scaleX × scaleY on the way.
struct JpegWay {
    int denominator = 1;
    double scaleX = 1.0;
    double scaleY = 1.0;
};

PictureLoad Load(TPathResolver& resolver, std::string_view windowsPath, TSusiePlugIn& plugIns, TBitmap& bitmap,
                 JpegWay jpeg) {
    const Result<TResolvedLocation> file = resolver.Resolve(windowsPath);
    if (!file || !file->IsFile()) return {PictureLoad::Missing, {}};
    Result<std::string> bytes = file->Read();
    // A file taken away after it was found is as missing as one never there.
    if (!bytes) return {file->IsFile() ? PictureLoad::Undecoded : PictureLoad::Missing, bytes.error().message};

    const PictureDecoder decoder = PictureDecoderFor(windowsPath);
    Status decoded;
    std::optional<std::pair<int, int>> fullSize;
    switch (decoder) {
        case PictureDecoder::Bmp:
            decoded = DecodeBmp(*bytes, bitmap);
            break;
        case PictureDecoder::Jpeg: {
            // A JPEG is turned upright after it is decoded; a shrink asked
            // of the upright picture is asked of the stored one with its
            // sides exchanged when it lies on its side.
            const int orientation = JpegOrientation(*bytes);
            const bool onItsSide = SwapsSides(orientation);
            if (jpeg.denominator == 0) {
                Result<std::pair<int, int>> shrunk = DecodeJpegShrunk(*bytes, bitmap, onItsSide ? jpeg.scaleY : jpeg.scaleX,
                                                                      onItsSide ? jpeg.scaleX : jpeg.scaleY);
                if (shrunk)
                    fullSize = *shrunk;
                else
                    decoded = shrunk.error();
            } else {
                decoded = DecodeJpeg(*bytes, bitmap, jpeg.denominator);
                if (decoded && jpeg.denominator > 1) {
                    if (Result<std::pair<int, int>> size = JpegSize(*bytes)) fullSize = *size;
                }
            }
            if (decoded) {
                JpegColoursToSrgb(*bytes, bitmap);
                TurnUpright(bitmap, orientation);
                if (fullSize && onItsSide) std::swap(fullSize->first, fullSize->second);
            }
            break;
        }
        case PictureDecoder::PlugIn:
            break;
    }
    // Every other name goes to the plug-ins, and so does a ".jpg" or ".bmp"
    // that is really another format (a PNG saved as ".jpg"); when they
    // cannot read it either, our own decoder's reason is the one to give.
    if (decoder == PictureDecoder::PlugIn || !decoded) {
        const TPlugInDecode outcome = plugIns.Decode(bytes->data(), bytes->size(), &bitmap);
        if (outcome == TPlugInDecode::Decoded)
            decoded = {};
        else if (decoder == PictureDecoder::PlugIn)
            decoded = Error{PlugInDecodeReason(outcome)};
    }
    if (!decoded) return {PictureLoad::Undecoded, decoded.error().message};
    PictureLoad load{PictureLoad::Decoded, {}, bitmap.Width(), bitmap.Height(), PictureOrientation(*bytes)};
    if (fullSize) {
        load.fullWidth = fullSize->first;
        load.fullHeight = fullSize->second;
    }
    return load;
}

}  // namespace

PictureLoad LoadPictureFile(std::string_view windowsPath, TSusiePlugIn& plugIns, TBitmap& bitmap,
                            int jpegScaleDenominator) {
    TPathResolver resolver;
    return LoadPictureFile(resolver, windowsPath, plugIns, bitmap, jpegScaleDenominator);
}

PictureLoad LoadPictureFile(TPathResolver& resolver, std::string_view windowsPath, TSusiePlugIn& plugIns,
                            TBitmap& bitmap, int jpegScaleDenominator) {
    return Load(resolver, windowsPath, plugIns, bitmap, JpegWay{std::max(jpegScaleDenominator, 1)});
}

PictureLoad LoadShrunkPictureFile(std::string_view windowsPath, TSusiePlugIn& plugIns, TBitmap& bitmap,
                                  double scaleX, double scaleY) {
    TPathResolver resolver;
    return LoadShrunkPictureFile(resolver, windowsPath, plugIns, bitmap, scaleX, scaleY);
}

PictureLoad LoadShrunkPictureFile(TPathResolver& resolver, std::string_view windowsPath, TSusiePlugIn& plugIns,
                                  TBitmap& bitmap, double scaleX, double scaleY) {
    scaleX = std::clamp(scaleX, 0.0, 1.0);
    scaleY = std::clamp(scaleY, 0.0, 1.0);
    const PictureLoad load = Load(resolver, windowsPath, plugIns, bitmap, JpegWay{0, scaleX, scaleY});
    if (load.outcome != PictureLoad::Decoded) return load;
    // A JPEG comes shrunk already; any other picture is shrunk here.
    const int width = std::max(1, static_cast<int>(std::ceil(load.fullWidth * scaleX)));
    const int height = std::max(1, static_cast<int>(std::ceil(load.fullHeight * scaleY)));
    if (width < bitmap.Width() || height < bitmap.Height())
        bitmap = AreaDownscale(bitmap, std::min(width, bitmap.Width()), std::min(height, bitmap.Height()));
    return load;
}

}  // namespace folivo
