#include "core/image/BmpHeader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/image/BmpDecoder.h"
#include "core/image/PictureLimits.h"
#include "core/plugin/DibBits.h"
#include "folivo_spi.h"
#include "spi_picture_limits.h"

namespace folivo {

namespace {

constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kAlphaBitfields = 6;
// Where a BITMAPV3INFOHEADER or longer (V4, V5) keeps its alpha mask.
constexpr std::size_t kAlphaMaskAt = 52;

std::uint32_t U32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24; }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

Error BmpDamaged(const char* why) { return Error{std::string("BMP ファイルが壊れています: ") + why}; }

Result<BmpHeader> ReadBmpHeader(std::string_view headBytes, std::uint64_t fileSize) {
    const auto* file = reinterpret_cast<const std::uint8_t*>(headBytes.data());
    const std::size_t have = headBytes.size();
    if (have < 14 + 12 || fileSize < 14 + 12 || file[0] != 'B' || file[1] != 'M')
        return BmpDamaged("BM で始まっていません");
    BmpHeader out;
    out.bitsOffset = U32(file + 10);
    const std::uint8_t* header = file + 14;
    const std::uint32_t headerSize = U32(header);
    if (headerSize < 12 || 14 + std::uint64_t{headerSize} > fileSize) return BmpDamaged("ヘッダーが短すぎます");

    SpiBitmapInfoHeader h{};
    const std::size_t headerEnd = 14 + std::size_t{headerSize};
    if (headerSize == 12) {  // OS/2: 16-bit sides, three-byte palette entries
        h.width = U16(header + 4);
        h.height = static_cast<std::int16_t>(U16(header + 6));
        h.planes = U16(header + 8);
        h.bitCount = U16(header + 10);
        out.paletteEntrySize = 3;
    } else {
        if (headerSize < 40 || have < 14 + 40) return BmpDamaged("ヘッダーが短すぎます");
        std::memcpy(&h, header, sizeof h);
    }
    // Refused before anything of the declared size is looked at.
    // A side of zero or a negative width is found damaged further on.
    if (spi_picture_size(h.width, std::abs(static_cast<std::int64_t>(h.height))) == SPI_PICTURE_SIZE_TOO_LARGE)
        return Error{"BMP ファイルの画像が大きすぎます"};
    const std::uint32_t compression = h.compression;
    const bool alphaFields = compression == kAlphaBitfields;
    const bool fields = compression == SPI_BITFIELDS || alphaFields;
    out.rle = compression == kRle8 || compression == kRle4;
    out.rle4 = compression == kRle4;
    if (out.rle && (h.bitCount != (compression == kRle8 ? 8 : 4) || h.height < 0))
        return BmpDamaged("圧縮形式とビット数が合いません");

    if (h.bitCount <= 8) out.colours = h.clrUsed ? h.clrUsed : std::size_t{1} << h.bitCount;
    // An OS/2 header has no colour count: the palette fills the room before
    // the pixels.
    if (headerSize == 12 && h.bitCount <= 8 && out.bitsOffset > headerEnd)
        out.colours = std::min<std::size_t>(out.colours, (out.bitsOffset - headerEnd) / out.paletteEntrySize);
    if (out.colours > 256) return BmpDamaged("パレットが大きすぎます");
    // Bit-field masks follow a 40-byte header in the file: red, green and
    // blue, and alpha after them for BI_ALPHABITFIELDS. Only the first three
    // reach the pixel reader.
    const std::size_t masksSize = (fields && headerSize == 40) ? 12 : 0;
    const std::size_t fileMasksSize = masksSize && alphaFields ? 16 : masksSize;
    out.paletteAt = headerEnd + fileMasksSize;
    if (out.paletteAt + out.colours * out.paletteEntrySize > fileSize)
        return BmpDamaged("パレットが途中で切れています");
    if (fields && headerSize > 40 && headerSize < 52) return BmpDamaged("ビットフィールドがありません");
    // The masks are read from the head; a caller hands over at least
    // kBmpHeaderBytes, which holds them in every header form.
    const std::size_t masksEnd = fields ? 14 + 40 + (headerSize == 40 ? fileMasksSize : 12) : 0;
    if (masksEnd > have) return BmpDamaged("ヘッダーが短すぎます");
    if (h.bitCount == 16 || h.bitCount == 32) {
        if (headerSize >= kAlphaMaskAt + 4 && have >= 14 + kAlphaMaskAt + 4)
            out.alphaMask = U32(header + kAlphaMaskAt);
        else if (alphaFields && headerSize == 40)
            out.alphaMask = U32(file + headerEnd + 12);
    }

    h.size = sizeof h;
    h.clrUsed = static_cast<std::uint32_t>(out.colours);
    h.compression = out.rle ? SPI_RGB : fields ? SPI_BITFIELDS : compression;
    if (out.rle) h.bitCount = 8;  // expanded to one index a byte
    out.info.assign(sizeof h + (fields ? 12 : 0) + out.colours * 4, 0);
    // Masks inside a longer header are handed over after ours, as are
    // those that follow a 40-byte one.
    if (fields) std::memcpy(out.info.data() + sizeof h, headerSize == 40 ? file + headerEnd : header + 40, 12);

    if (out.bitsOffset >= fileSize) return BmpDamaged("画素データがありません");
    out.pixelBytes = static_cast<std::size_t>(fileSize - out.bitsOffset);
    if (out.rle) {
        if (spi_picture_size(h.width, h.height) != SPI_PICTURE_SIZE_OK) return BmpDamaged("画像の大きさが不正です");
        if (!RleDataCanFill(h.width, h.height, out.pixelBytes)) return BmpDamaged(kTooLittleData);
        // Expanded into top-down 8-bit rows padded to 4 bytes.
        out.rleStride = (static_cast<std::size_t>(h.width) + 3) & ~std::size_t{3};
        out.pixelBytes = out.rleStride * static_cast<std::size_t>(h.height);
        h.height = -h.height;
    }
    std::memcpy(out.info.data(), &h, sizeof h);
    // The same check every plug-in's picture passes: what it refuses, no
    // decoder of ours can show.
    std::optional<DibLayout> layout = CheckDib(out.info.data(), out.info.size(), out.pixelBytes);
    if (!layout) return BmpDamaged("画素データが足りないか、形式に対応していません");
    out.width = layout->width;
    out.height = layout->height;
    return out;
}

}  // namespace folivo
