#include <gtest/gtest.h>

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
