#include "core/image/PictureFile.h"

#include "core/book/FileKind.h"
#include "core/fs/WinFiles.h"
#include "core/image/BmpDecoder.h"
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

PictureLoad LoadPictureFile(std::string_view windowsPath, TSusiePlugIn& plugIns, TBitmap& bitmap,
                            int jpegScaleDenominator) {
    if (!WinFileExists(windowsPath)) return {PictureLoad::Missing, {}};
    Result<std::string> bytes = ReadWinFile(windowsPath);
    // A file taken away after it was found is as missing as one never there.
    if (!bytes)
        return {WinFileExists(windowsPath) ? PictureLoad::Undecoded : PictureLoad::Missing, bytes.error().message};

    const PictureDecoder decoder = PictureDecoderFor(windowsPath);
    Status decoded;
    switch (decoder) {
        case PictureDecoder::Bmp:
            decoded = DecodeBmp(*bytes, bitmap);
            break;
        case PictureDecoder::Jpeg:
            decoded = DecodeJpeg(*bytes, bitmap, jpegScaleDenominator);
            break;
        case PictureDecoder::PlugIn:
            break;
    }
    // Every other name goes to the plug-ins, and so does a ".jpg" or ".bmp"
    // that is really another format (a PNG saved as ".jpg"); when they
    // cannot read it either, our own decoder's reason is the one to give.
    bool byPlugIn = false;
    if (decoder == PictureDecoder::PlugIn || !decoded) {
        const TPlugInDecode outcome = plugIns.Decode(bytes->data(), bytes->size(), &bitmap);
        byPlugIn = outcome == TPlugInDecode::Decoded;
        if (byPlugIn)
            decoded = {};
        else if (decoder == PictureDecoder::PlugIn)
            decoded = Error{PlugInDecodeReason(outcome)};
    }
    if (!decoded) return {PictureLoad::Undecoded, decoded.error().message};
    PictureLoad load{PictureLoad::Decoded, {}, bitmap.Width(), bitmap.Height()};
    if (jpegScaleDenominator > 1 && decoder == PictureDecoder::Jpeg && !byPlugIn) {
        if (Result<std::pair<int, int>> size = JpegSize(*bytes)) {
            load.fullWidth = size->first;
            load.fullHeight = size->second;
        }
    }
    return load;
}

}  // namespace folivo
