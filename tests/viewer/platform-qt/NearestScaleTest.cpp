/*
 * Tests nearest-pixel scaling of a rectangle of a Surface onto a whole QImage. The rectangle is
 * given as left, top, right, bottom, the last two exclusive, and the target's size sets the scale.
 * Since the source pixels encode their own coordinates, each expectation names the source position
 * that a target pixel must come from.
 */
#include "viewer/platform/qt/NearestScale.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace folivo {
namespace {

// Every pixel names its own position, so a wrong sample shows where from.
Surface NumberedSurface(int width, int height) {
    Surface surface(width, height);
    for (int y = 0; y < height; ++y) {
        // The column is in the low byte and the row in the byte above, so positions stay distinct
        // for sizes up to 256.
        for (int x = 0; x < width; ++x) surface.Row(y)[x] = 0xFF000000u | (static_cast<std::uint32_t>(y) << 8) | x;
    }
    return surface;
}

// Reads the stored word directly, which needs a format with 32 bits a pixel, such as the
// Format_RGB32 used here.
std::uint32_t Pixel(const QImage& image, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y))[x];
}

// Has to stay the same formula as in NumberedSurface, as the tests compare the two.
std::uint32_t Numbered(int x, int y) { return 0xFF000000u | (static_cast<std::uint32_t>(y) << 8) | x; }

TEST(ScaleNearest, SameSizeCopiesThePixels) {
    const Surface surface = NumberedSurface(8, 6);
    QImage target(8, 6, QImage::Format_RGB32);
    ScaleNearest(surface, {0, 0, 8, 6}, target);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel(target, x, y), Numbered(x, y));
    }
}

TEST(ScaleNearest, CopiesAPartAtItsOwnSize) {
    const Surface surface = NumberedSurface(8, 6);
    QImage target(3, 2, QImage::Format_RGB32);
    // The rectangle is 3 by 2, just like the target, so target (2, 1) is source (4 + 2, 2 + 1).
    ScaleNearest(surface, {4, 2, 7, 4}, target);
    EXPECT_EQ(Pixel(target, 0, 0), Numbered(4, 2));
    EXPECT_EQ(Pixel(target, 2, 1), Numbered(6, 3));
}

TEST(ScaleNearest, DoublingRepeatsEachPixel) {
    const Surface surface = NumberedSurface(4, 3);
    QImage target(8, 6, QImage::Format_RGB32);
    ScaleNearest(surface, {0, 0, 4, 3}, target);
    EXPECT_EQ(Pixel(target, 0, 0), Numbered(0, 0));
    EXPECT_EQ(Pixel(target, 1, 1), Numbered(0, 0));
    EXPECT_EQ(Pixel(target, 2, 0), Numbered(1, 0));
    EXPECT_EQ(Pixel(target, 7, 5), Numbered(3, 2));
}

// Samples are taken at pixel centres: target column 0 gives 0.5 * 2 = 1 and column 3 gives 3.5 * 2
// = 7. Sampling at the left edge would give 0 and 6.
TEST(ScaleNearest, HalvingSamplesTheMiddleOfEachPair) {
    const Surface surface = NumberedSurface(8, 6);
    QImage target(4, 3, QImage::Format_RGB32);
    ScaleNearest(surface, {0, 0, 8, 6}, target);
    EXPECT_EQ(Pixel(target, 0, 0), Numbered(1, 1));
    EXPECT_EQ(Pixel(target, 3, 2), Numbered(7, 5));
}

TEST(ScaleNearest, OutsideTheSurfaceIsBlack) {
    const Surface surface = NumberedSurface(4, 4);
    QImage target(8, 4, QImage::Format_RGB32);
    // The rectangle begins four columns left of the surface, so target columns 0 to 3 have no
    // source and column 4 shows source column 0.
    ScaleNearest(surface, {-4, 0, 4, 4}, target);
    EXPECT_EQ(Pixel(target, 0, 0), 0xFF000000u);
    EXPECT_EQ(Pixel(target, 3, 3), 0xFF000000u);
    EXPECT_EQ(Pixel(target, 4, 0), Numbered(0, 0));
}

TEST(ScaleNearest, EmptySourceGivesBlack) {
    const Surface surface = NumberedSurface(4, 4);
    QImage target(2, 2, QImage::Format_RGB32);
    // Left equals right, so there is nothing to sample. The target still has to be written,
    // because a new QImage starts with uninitialised pixels.
    ScaleNearest(surface, {2, 2, 2, 4}, target);
    EXPECT_EQ(Pixel(target, 1, 1), 0xFF000000u);
}

TEST(ScaleNearest, ReadsAScaledSurfaceThroughItsLogicalSize) {
    // Logically 8 by 8, but stored as 4 by 4 pixels. The source rectangle is in logical units, so
    // target (6, 3) comes from stored pixel (3, 1).
    Surface surface(8, 8, 4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) surface.Row(y)[x] = Numbered(x, y);
    }
    QImage target(8, 8, QImage::Format_RGB32);
    ScaleNearest(surface, {0, 0, 8, 8}, target);
    EXPECT_EQ(Pixel(target, 1, 1), Numbered(0, 0));
    EXPECT_EQ(Pixel(target, 6, 3), Numbered(3, 1));
}

}  // namespace
}  // namespace folivo
