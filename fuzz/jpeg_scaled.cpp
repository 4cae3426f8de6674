// JPEG files through our own decoder at every DCT scale, and the decoded
// picture shrunk by area averaging to a size taken from the input, as the
// viewer fits a page to its screen; and the same shrink made row by row
// while decoding, which must give the very same pixels.
//
// Input: one byte for the scale, two for the shrink's width and height
// (each a fraction of the decoded side), then the file.

#include <algorithm>
#include <cmath>

#include "core/image/AreaScale.h"
#include "core/image/JpegDecoder.h"
#include "core/image/PictureSize.h"
#include "fuzz/FuzzTarget.h"

namespace folivo::fuzz {

void JpegScaled(std::string_view data) {
    if (data.size() < 3) return;
    const int scale = 1 << (static_cast<unsigned char>(data[0]) % 4);
    const int widthPart = static_cast<unsigned char>(data[1]);
    const int heightPart = static_cast<unsigned char>(data[2]);
    const std::string_view file = data.substr(3);

    Result<std::pair<int, int>> size = JpegSize(file);
    if (size && static_cast<std::uint64_t>(size->first) * static_cast<std::uint64_t>(size->second) > kMaxFuzzPixels)
        return;
    TBitmap bitmap(1, 1);
    bitmap.SetPixel(0, 0, 0xFF123456);
    Status decoded = DecodeJpeg(file, bitmap, scale);
    if (!decoded) {
        FUZZ_CHECK(!decoded.error().message.empty());
        FUZZ_CHECK(bitmap.Width() == 1 && bitmap.Height() == 1 && bitmap.Pixel(0, 0) == 0xFF123456);
        return;
    }
    // What decodes has a header, and the scaled size is the full size
    // divided and rounded up.
    FUZZ_CHECK(size.ok());
    FUZZ_CHECK(bitmap.Width() == (size->first + scale - 1) / scale);
    FUZZ_CHECK(bitmap.Height() == (size->second + scale - 1) / scale);
    Result<TPictureSize> header = JpegHeaderSize(file);
    FUZZ_CHECK(header && header->Width == size->first && header->Height == size->second);

    const int width = 1 + (bitmap.Width() - 1) * widthPart / 255;
    const int height = 1 + (bitmap.Height() - 1) * heightPart / 255;
    const TBitmap shrunk = AreaDownscale(bitmap, width, height);
    FUZZ_CHECK(shrunk.Width() == width && shrunk.Height() == height);
    // An average lies between the least and the greatest of what it
    // averages, channel by channel.
    std::uint32_t least[3] = {255, 255, 255}, most[3] = {0, 0, 0};
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            for (int c = 0; c < 3; ++c) {
                const std::uint32_t v = bitmap.Pixel(x, y) >> (8 * c) & 0xFF;
                least[c] = std::min(least[c], v);
                most[c] = std::max(most[c], v);
            }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = shrunk.Pixel(x, y);
            FUZZ_CHECK(p >> 24 == 0xFF);
            for (int c = 0; c < 3; ++c)
                FUZZ_CHECK(least[c] <= (p >> (8 * c) & 0xFF) && (p >> (8 * c) & 0xFF) <= most[c]);
        }

    // Shrunk while decoding, by fractions of the full size taken from the
    // same bytes: the DCT scale the decoder picks, then the area average.
    const double scaleX = widthPart / 255.0, scaleY = heightPart / 255.0;
    TBitmap streamed;
    const Result<std::pair<int, int>> full = DecodeJpegShrunk(file, streamed, scaleX, scaleY);
    int divisor = 1;
    for (int d : {8, 4, 2})
        if (1.0 / d >= std::max(scaleX, scaleY)) {
            divisor = d;
            break;
        }
    TBitmap dctScaled;
    const bool dctDecoded = DecodeJpeg(file, dctScaled, divisor).ok();
    FUZZ_CHECK(full.ok() == dctDecoded);
    if (!dctDecoded) return;
    FUZZ_CHECK(*full == *size);
    const int fitWidth = std::min(std::max(1, static_cast<int>(std::ceil(size->first * scaleX))), dctScaled.Width());
    const int fitHeight = std::min(std::max(1, static_cast<int>(std::ceil(size->second * scaleY))), dctScaled.Height());
    const TBitmap expected = AreaDownscale(dctScaled, fitWidth, fitHeight);
    FUZZ_CHECK(streamed.Width() == expected.Width() && streamed.Height() == expected.Height());
    for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x) FUZZ_CHECK(streamed.Pixel(x, y) == expected.Pixel(x, y));
}


}  // namespace folivo::fuzz

FOLIVO_FUZZ_ENTRY(folivo::fuzz::JpegScaled)
