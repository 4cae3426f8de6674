#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/image/AreaScale.h"

namespace folivo {
namespace {

TEST(AreaDownscale, AveragesTheAreaEachPixelCovers) {
    // Columns alternating black and white average to grey, not to one of them.
    TBitmap stripes(8, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) stripes.SetPixel(x, y, x % 2 ? Rgb(255, 255, 255) : Rgb(0, 0, 0));
    TBitmap half = AreaDownscale(stripes, 4, 1);
    ASSERT_EQ(half.Width(), 4);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(half.Pixel(x, 0), Rgb(128, 128, 128)) << x;

    // Three pixels into two: each output covers one and a half inputs.
    TBitmap three(3, 1);
    three.SetPixel(0, 0, Rgb(0, 0, 0));
    three.SetPixel(1, 0, Rgb(90, 90, 90));
    three.SetPixel(2, 0, Rgb(180, 180, 180));
    TBitmap two = AreaDownscale(three, 2, 1);
    EXPECT_EQ(two.Pixel(0, 0), Rgb(30, 30, 30));
    EXPECT_EQ(two.Pixel(1, 0), Rgb(150, 150, 150));

    // Never enlarges; a one-pixel-wide picture shrinks in height alone.
    EXPECT_EQ(AreaDownscale(three, 10, 5).Width(), 3);
    TBitmap column(1, 4);
    for (int y = 0; y < 4; ++y) column.SetPixel(0, y, Rgb(y < 2 ? 0 : 200, 0, 0));
    TBitmap shorter = AreaDownscale(column, 1, 2);
    EXPECT_EQ(shorter.Pixel(0, 0), Rgb(0, 0, 0));
    EXPECT_EQ(shorter.Pixel(0, 1), Rgb(200, 0, 0));
}

}  // namespace
}  // namespace folivo

namespace folivo {
namespace {

// The exact area average of one channel over the source rectangle an
// output pixel covers, in floating point.
double ReferenceAverage(const TBitmap& source, int width, int height, int ox, int oy, int channel) {
    const double sx = static_cast<double>(source.Width()) / width, sy = static_cast<double>(source.Height()) / height;
    const double left = ox * sx, right = (ox + 1) * sx, top = oy * sy, bottom = (oy + 1) * sy;
    double sum = 0;
    for (int y = static_cast<int>(top); y < bottom && y < source.Height(); ++y)
        for (int x = static_cast<int>(left); x < right && x < source.Width(); ++x) {
            const double covered = (std::min<double>(x + 1, right) - std::max<double>(x, left)) *
                                   (std::min<double>(y + 1, bottom) - std::max<double>(y, top));
            sum += covered * (source.Pixel(x, y) >> (8 * channel) & 0xFF);
        }
    return sum / (sx * sy);
}

TEST(AreaDownscale, MatchesTheExactAreaAverageAtEveryRatio) {
    // Widths that leave a remainder after whole groups of four pixels, odd
    // and even tap counts, strong and slight shrinks, one-pixel results.
    struct Case {
        int sourceWidth, sourceHeight, width, height;
    };
    const Case cases[] = {{600, 90, 512, 77}, {97, 61, 13, 7},  {300, 40, 130, 20}, {33, 33, 32, 31},
                          {8, 8, 1, 1},       {7, 300, 7, 41},  {1000, 5, 3, 5},   {45, 45, 45, 44}};
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sourceWidth) + "x" + std::to_string(c.sourceHeight) + " to " +
                     std::to_string(c.width) + "x" + std::to_string(c.height));
        TBitmap source(c.sourceWidth, c.sourceHeight);
        for (int y = 0; y < c.sourceHeight; ++y)
            for (int x = 0; x < c.sourceWidth; ++x) source.SetPixel(x, y, 0xFF000000u | (next() >> 8));
        const TBitmap shrunk = AreaDownscale(source, c.width, c.height);
        ASSERT_EQ(shrunk.Width(), c.width);
        ASSERT_EQ(shrunk.Height(), c.height);
        int worst = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                ASSERT_EQ(shrunk.Pixel(x, y) >> 24, 0xFFu);
                for (int channel = 0; channel < 3; ++channel) {
                    const double exact = ReferenceAverage(source, c.width, c.height, x, y, channel);
                    const int got = static_cast<int>(shrunk.Pixel(x, y) >> (8 * channel) & 0xFF);
                    worst = std::max(worst, static_cast<int>(std::abs(got - exact) + 0.5));
                }
            }
        EXPECT_LE(worst, 1);
    }
}

TEST(AreaShrinker, RowsGivenOneAtATimeGiveTheWholePicturesShrink) {
    TBitmap source(123, 77);
    for (int y = 0; y < 77; ++y)
        for (int x = 0; x < 123; ++x) source.SetPixel(x, y, Rgb(static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 3), static_cast<std::uint8_t>(x ^ y)));
    TBitmap streamed;
    AreaShrinker shrinker(123, 77, 50, 30, streamed);
    std::vector<std::uint32_t> row(123);
    for (int y = 0; y < 77; ++y) {
        // A decoder's row buffer is reused for the next row at once.
        std::copy_n(source.Row(y), 123, row.data());
        shrinker.AddRow(row.data());
        std::fill(row.begin(), row.end(), 0u);
    }
    const TBitmap whole = AreaDownscale(source, 50, 30);
    ASSERT_EQ(streamed.Width(), 50);
    ASSERT_EQ(streamed.Height(), 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_EQ(streamed.Pixel(x, y), whole.Pixel(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace folivo
