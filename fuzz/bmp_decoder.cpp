// Windows and OS/2 bitmap files through our own decoder, and the size the
// page planner reads from their header alone.

#include <cstdlib>
#include <optional>
#include <string>

#include "core/image/BmpDecoder.h"
#include "core/image/BmpHeader.h"
#include "core/image/PictureSize.h"
#include "fuzz/FuzzTarget.h"

namespace folivo::fuzz {

namespace {

std::uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24; }
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// The pixels the information header declares, whatever else is wrong.
std::uint64_t DeclaredPixels(std::string_view data) {
    if (data.size() < 14 + 12) return 0;
    const auto* header = reinterpret_cast<const unsigned char*>(data.data()) + 14;
    if (U32(header) == 12) return std::uint64_t{U16(header + 4)} * U16(header + 6);
    if (data.size() < 14 + 12 + 4) return 0;
    const auto width = static_cast<std::int32_t>(U32(header + 4));
    const auto height = static_cast<std::int32_t>(U32(header + 8));
    return static_cast<std::uint64_t>(std::llabs(width)) * static_cast<std::uint64_t>(std::llabs(height));
}

// The file with the alpha mask of a 16- or 32-bit picture cleared: in a
// header of 56 bytes or more, or after the colour masks of a 40-byte header
// with alpha bit fields. Nothing when it has no such mask.
std::optional<std::string> WithoutAlphaMask(std::string_view data) {
    if (data.size() < 14 + 40) return std::nullopt;
    const auto* header = reinterpret_cast<const unsigned char*>(data.data()) + 14;
    const std::uint32_t headerSize = U32(header);
    const unsigned bitCount = U16(header + 14);
    if (bitCount != 16 && bitCount != 32) return std::nullopt;
    std::size_t at = 0;
    if (headerSize >= 56)
        at = 14 + 52;
    else if (headerSize == 40 && U32(header + 16) == 6)
        at = 14 + 40 + 12;
    if (at == 0 || at + 4 > data.size()) return std::nullopt;
    std::string opaque(data);
    opaque.replace(at, 4, 4, '\0');
    return opaque;
}

}  // namespace

void BmpDecoder(std::string_view data) {
    if (DeclaredPixels(data) > kMaxFuzzPixels) return;
    TBitmap bitmap(1, 1);
    bitmap.SetPixel(0, 0, 0xFF123456);
    Status decoded = DecodeBmp(data, bitmap);
    Result<TPictureSize> header = BmpHeaderSize(data, data.size());
    // The header alone refuses exactly what the decoder refuses, and reads
    // the same from the file's first bytes as from all of it.
    FUZZ_CHECK(header.ok() == decoded.ok());
    Result<TPictureSize> head = BmpHeaderSize(data.substr(0, kBmpHeaderBytes), data.size());
    FUZZ_CHECK(head.ok() == header.ok());
    if (head && header) FUZZ_CHECK(*head == *header);
    if (!decoded) {
        FUZZ_CHECK(!decoded.error().message.empty());
        // A file that cannot be read leaves the caller's bitmap alone.
        FUZZ_CHECK(bitmap.Width() == 1 && bitmap.Height() == 1 && bitmap.Pixel(0, 0) == 0xFF123456);
        return;
    }
    FUZZ_CHECK(!bitmap.Empty());
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) FUZZ_CHECK(bitmap.Pixel(x, y) >> 24 == 0xFF);
    // Where the header alone gives a size, the decoded picture has it: the
    // viewer plans its pages by that size.
    if (header) FUZZ_CHECK(header->Width == bitmap.Width() && header->Height == bitmap.Height());

    // Alpha lays a picture over white, which can only lighten it: the same
    // file with its alpha mask cleared is nowhere lighter.
    if (std::optional<std::string> opaque = WithoutAlphaMask(data)) {
        TBitmap plain;
        FUZZ_CHECK(DecodeBmp(*opaque, plain).ok());
        FUZZ_CHECK(plain.Width() == bitmap.Width() && plain.Height() == bitmap.Height());
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                for (int shift : {0, 8, 16})
                    FUZZ_CHECK((plain.Pixel(x, y) >> shift & 0xFF) <= (bitmap.Pixel(x, y) >> shift & 0xFF));
    }
}

}  // namespace folivo::fuzz

FOLIVO_FUZZ_ENTRY(folivo::fuzz::BmpDecoder)
