#include "core/image/PictureSize.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "core/fs/WinFiles.h"
#include "core/image/BmpDecoder.h"
#include "core/image/JpegDecoder.h"
#include "core/image/PictureFile.h"
#include "core/image/PictureLimits.h"
#include "folivo_spi.h"

namespace folivo {

namespace {

// Enough for the frame header of nearly every JPEG; one whose markers
// before the frame (a large thumbnail, a colour profile) run longer is read
// whole.
constexpr std::size_t kHeadBytes = 64 * 1024;
constexpr std::size_t kBmpHeadBytes = 14 + 40;

std::uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24; }
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

bool WithinLimits(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= SPI_MAX_SIDE && height <= SPI_MAX_SIDE &&
           static_cast<std::uint64_t>(width * height) <= SPI_MAX_PIXELS;
}

Error TooBig() { return Error{"画像の大きさが不正です"}; }

}  // namespace

Result<TPictureSize> JpegHeaderSize(std::string_view head) { return JpegHeaderSize(head, head.size()); }

Result<TPictureSize> JpegHeaderSize(std::string_view head, std::uint64_t fileSize) {
    Result<std::pair<int, int>> size = JpegHeadSize(head, fileSize);
    if (!size) return size.error();
    if (!WithinLimits(size->first, size->second)) return TooBig();
    return TPictureSize{size->first, size->second};
}

Result<TPictureSize> BmpHeaderSize(std::string_view headBytes, std::uint64_t fileSize) {
    const auto* file = reinterpret_cast<const unsigned char*>(headBytes.data());
    if (headBytes.size() < 14 + 12 || file[0] != 'B' || file[1] != 'M') return Error{"BM で始まっていません"};
    const std::uint32_t bitsOffset = U32(file + 10);
    const unsigned char* header = file + 14;
    const std::uint32_t headerSize = U32(header);
    std::int64_t width = 0, height = 0;
    unsigned bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t colours = 0;
    if (headerSize == 12) {
        width = U16(header + 4);
        height = static_cast<std::int16_t>(U16(header + 6));
        bitCount = U16(header + 10);
    } else {
        if (headerSize < 40 || headBytes.size() < kBmpHeadBytes) return Error{"ヘッダーが短すぎます"};
        width = static_cast<std::int32_t>(U32(header + 4));
        height = static_cast<std::int32_t>(U32(header + 8));
        bitCount = U16(header + 14);
        compression = U32(header + 16);
        colours = U32(header + 32);
    }
    if (14 + std::uint64_t{headerSize} > fileSize) return Error{"ヘッダーが短すぎます"};
    // Plain, run-length, bit fields and bit fields with alpha; a bitmap
    // holding a JPEG or PNG is no bitmap our decoder reads.
    if (compression > 3 && compression != 6) return Error{"圧縮形式に対応していません"};
    if (bitCount <= 8 && colours > 256) return Error{"パレットが大きすぎます"};
    const bool rle = compression == 1 || compression == 2;
    if (rle && (bitCount != (compression == 1 ? 8u : 4u) || height < 0)) return Error{"圧縮形式とビット数が合いません"};
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return Error{"ビット数に対応していません"};
    height = std::llabs(height);
    if (!WithinLimits(width, height)) return TooBig();
    if (bitsOffset >= fileSize) return Error{"画素データがありません"};
    // Uncompressed rows must all be in the file; run-length data may end
    // early and still decode.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
    if (!rle && fileSize - bitsOffset < stride * static_cast<std::uint64_t>(height))
        return Error{"画素データが足りません"};
    if (rle && !RleDataCanFill(width, height, fileSize - bitsOffset)) return Error{kTooLittleData};
    return TPictureSize{static_cast<int>(width), static_cast<int>(height)};
}

Result<TPictureSize> ReadPictureSize(std::string_view windowsPath) {
    const PictureDecoder decoder = PictureDecoderFor(windowsPath);
    if (decoder == PictureDecoder::PlugIn) return Error{"ヘッダーから大きさを読めない形式です"};
    Result<std::ifstream> opened = OpenWinFile(windowsPath);
    if (!opened) return opened.error();
    std::ifstream& in = opened.value();
    in.seekg(0, std::ios::end);
    const std::streamoff fileSize = in.tellg();
    in.seekg(0);
    if (fileSize < 0) return Error{"ファイルを読めません"};
    const std::size_t want = decoder == PictureDecoder::Bmp ? kBmpHeadBytes : kHeadBytes;
    std::string head(std::min<std::size_t>(want, static_cast<std::size_t>(fileSize)), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (decoder == PictureDecoder::Bmp) return BmpHeaderSize(head, static_cast<std::uint64_t>(fileSize));

    Result<TPictureSize> size = JpegHeaderSize(head, static_cast<std::uint64_t>(fileSize));
    if (size || head.size() == static_cast<std::size_t>(fileSize)) return size;
    Result<std::string> whole = ReadWinFile(windowsPath);
    if (!whole) return whole.error();
    return JpegHeaderSize(*whole);
}

}  // namespace folivo
