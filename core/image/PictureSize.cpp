#include "core/image/PictureSize.h"

#include <cstdint>
#include <fstream>

#include "core/book/FileKind.h"
#include "core/locate/PathResolver.h"
#include "core/image/BmpHeader.h"
#include "core/image/ExifOrientation.h"
#include "core/image/HeifHeader.h"
#include "core/image/JxlHeader.h"
#include "core/image/JpegDecoder.h"
#include "core/image/PictureFile.h"
#include "core/text/Cp932.h"
#include "spi_picture_limits.h"

namespace folivo {

namespace {

// A JPEG's frame header is looked for in growing heads: the first few
// kilobytes hold it in most files, and inside a compressed archive every
// byte asked for must be inflated; 64 KB covers nearly every file whose
// markers before the frame (a thumbnail, a colour profile) run longer; a
// file that has it later still is read whole.
constexpr std::size_t kHeadSteps[] = {4 * 1024, 64 * 1024};

Error TooBig() { return Error{"画像の大きさが不正です"}; }

// Names of the plug-ins' formats whose size is read here: the boxes or
// the codestream header that give it come first in nearly every file.
bool HasReadableHeader(std::string_view path) {
    const std::string ext = FileExtOf(path);
    for (const char* known : {".avif", ".jxl", ".heic", ".heif", ".hif"})
        if (cp932::EqualsIgnoreAsciiCase(ext, known)) return true;
    return false;
}

// A JPEG's size upright: its orientation is in an APP1 segment before the
// frame header, so in any head that holds the frame header.
Result<TPictureSize> UprightJpegHeaderSize(std::string_view head, std::uint64_t fileSize) {
    Result<TPictureSize> size = JpegHeaderSize(head, fileSize);
    if (!size || !SwapsSides(JpegOrientation(head))) return size;
    return TPictureSize{size->Height, size->Width};
}

Result<TPictureSize> PlugInHeaderSize(std::string_view head, std::uint64_t) {
    if (IsJxlFile(head)) return JxlHeaderSize(head);
    if (IsIsoMediaFile(head)) return HeifHeaderSize(head);
    return Error{"ヘッダーから大きさを読めない形式です"};
}

}  // namespace

Result<TPictureSize> JpegHeaderSize(std::string_view head) { return JpegHeaderSize(head, head.size()); }

Result<TPictureSize> JpegHeaderSize(std::string_view head, std::uint64_t fileSize) {
    Result<std::pair<int, int>> size = JpegHeadSize(head, fileSize);
    if (!size) return size.error();
    if (spi_picture_size(size->first, size->second) != SPI_PICTURE_SIZE_OK) return TooBig();
    return TPictureSize{size->first, size->second};
}

Result<TPictureSize> BmpHeaderSize(std::string_view head, std::uint64_t fileSize) {
    Result<BmpHeader> header = ReadBmpHeader(head, fileSize);
    if (!header) return header.error();
    return TPictureSize{header->width, header->height};
}

Result<TPictureSize> ReadPictureSize(std::string_view windowsPath) {
    TPathResolver resolver;
    return ReadPictureSize(resolver, windowsPath);
}

Result<TPictureSize> ReadPictureSize(TPathResolver& resolver, std::string_view windowsPath) {
    const PictureDecoder decoder = PictureDecoderFor(windowsPath);
    if (decoder == PictureDecoder::PlugIn && !HasReadableHeader(windowsPath))
        return Error{"ヘッダーから大きさを読めない形式です"};
    Result<TResolvedLocation> file = resolver.Resolve(windowsPath);
    if (!file) return file.error();
    if (decoder == PictureDecoder::Bmp) {
        Result<TResolvedLocation::Head> read = file->ReadHead(kBmpHeaderBytes);
        if (!read) return read.error();
        return BmpHeaderSize(read->bytes, read->size);
    }
    using HeaderSize = Result<TPictureSize> (*)(std::string_view, std::uint64_t);
    const HeaderSize headerSize = decoder == PictureDecoder::Jpeg ? HeaderSize{&UprightJpegHeaderSize} : &PlugInHeaderSize;
    for (const std::size_t want : kHeadSteps) {
        Result<TResolvedLocation::Head> read = file->ReadHead(want);
        if (!read) return read.error();
        Result<TPictureSize> size = headerSize(read->bytes, read->size);
        if (size || read->bytes.size() == read->size) return size;
    }
    Result<std::string> whole = file->Read();
    if (!whole) return whole.error();
    return headerSize(*whole, whole->size());
}

}  // namespace folivo
