// The caps on a picture's size, asked by every decoder and by the host: the
// answer just inside and just outside each cap, and for sides whose product
// would wrap round if it were taken first.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "spi_picture_limits.h"

namespace folivo {
namespace {

TEST(PictureSizeCapsTest, AnswersAtEachBoundary) {
    constexpr std::int64_t kSide = SPI_MAX_SIDE;
    constexpr std::int64_t kPixels = SPI_MAX_PIXELS;
    constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
    const struct {
        const char* what;
        std::int64_t width, height;
        SpiPictureSize expected;
    } cases[] = {
        {"one pixel", 1, 1, SPI_PICTURE_SIZE_OK},
        {"the longest row", kSide, 1, SPI_PICTURE_SIZE_OK},
        {"the tallest column", 1, kSide, SPI_PICTURE_SIZE_OK},
        {"a row one pixel too long", kSide + 1, 1, SPI_PICTURE_SIZE_TOO_LARGE},
        {"a column one pixel too tall", 1, kSide + 1, SPI_PICTURE_SIZE_TOO_LARGE},
        {"exactly the most pixels", kSide, kPixels / kSide, SPI_PICTURE_SIZE_OK},
        {"one row past the most pixels", kSide, kPixels / kSide + 1, SPI_PICTURE_SIZE_TOO_LARGE},
        {"the most pixels, square", 16384, 16384, SPI_PICTURE_SIZE_OK},
        {"one column past the square", 16385, 16384, SPI_PICTURE_SIZE_TOO_LARGE},
        // 32768 x 32768 x 4 bytes is 2^32: zero in 32 bits.
        {"bytes wrapping 32 bits", kSide, kSide, SPI_PICTURE_SIZE_TOO_LARGE},
        // 65536 x 65536 is 2^32 pixels: zero in 32 bits.
        {"pixels wrapping 32 bits", 65536, 65536, SPI_PICTURE_SIZE_TOO_LARGE},
        // 2^32 x 2^32 is zero in 64 bits.
        {"pixels wrapping 64 bits", std::int64_t{1} << 32, std::int64_t{1} << 32, SPI_PICTURE_SIZE_TOO_LARGE},
        {"the largest sides", kMax64, kMax64, SPI_PICTURE_SIZE_TOO_LARGE},
        {"zero width", 0, 5, SPI_PICTURE_SIZE_EMPTY},
        {"zero height", 5, 0, SPI_PICTURE_SIZE_EMPTY},
        {"negative width", -1, 5, SPI_PICTURE_SIZE_EMPTY},
        {"the most negative sides", kMin64, kMin64, SPI_PICTURE_SIZE_EMPTY},
        // Too large wins: a header with one side wrong and the other past
        // the cap declares too large a picture.
        {"negative width, height past the cap", -5, kSide + 1, SPI_PICTURE_SIZE_TOO_LARGE},
        {"zero height, width past the cap", kSide + 1, 0, SPI_PICTURE_SIZE_TOO_LARGE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spi_picture_size(c.width, c.height), c.expected) << c.what;
}

}  // namespace
}  // namespace folivo
