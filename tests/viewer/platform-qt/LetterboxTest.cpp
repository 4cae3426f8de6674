/*
 * Tests the two halves of showing a picture on a screen of another shape. FitKeepingAspect finds
 * the largest centred area with the picture's proportions, and MapToBuffer takes a screen point
 * back through such an area to a buffer pixel. Most of the mapping tests feed the first one's
 * result into the second.
 */
#include "viewer/platform/qt/Letterbox.h"

#include <gtest/gtest.h>

namespace folivo {
namespace {

TEST(FitKeepingAspect, SameSizeFillsTheArea) {
    EXPECT_EQ(FitKeepingAspect(640, 480, 640, 480), (DisplayArea{0, 0, 640, 480}));
}

// The smaller ratio sets the scale: 1080 / 768 = 1.40625, so the width is 1440 and the 480 columns
// left over make two bars of 240.
TEST(FitKeepingAspect, WideScreenGetsBarsLeftAndRight) {
    EXPECT_EQ(FitKeepingAspect(1024, 768, 1920, 1080), (DisplayArea{240, 0, 1440, 1080}));
}

// Here the width is the limit: 1280 / 800 = 1.6 gives a height of 960, and half of the other 64
// rows goes above.
TEST(FitKeepingAspect, TallScreenGetsBarsAboveAndBelow) {
    EXPECT_EQ(FitKeepingAspect(800, 600, 1280, 1024), (DisplayArea{0, 32, 1280, 960}));
}

TEST(FitKeepingAspect, ScalesDownOntoASmallerScreen) {
    EXPECT_EQ(FitKeepingAspect(1024, 768, 800, 600), (DisplayArea{0, 0, 800, 600}));
}

TEST(FitKeepingAspect, NothingToShowGivesAnEmptyArea) {
    EXPECT_EQ(FitKeepingAspect(0, 480, 640, 480), DisplayArea{});
    EXPECT_EQ(FitKeepingAspect(640, 480, 0, 0), DisplayArea{});
}

TEST(MapToBuffer, OneToOneInTheWindow) {
    const DisplayArea window{0, 0, 640, 480};
    EXPECT_EQ(MapToBuffer(window, 640, 480, 0, 0), (BufferPoint{0, 0}));
    EXPECT_EQ(MapToBuffer(window, 640, 480, 639, 479), (BufferPoint{639, 479}));
    EXPECT_EQ(MapToBuffer(window, 640, 480, 123, 45), (BufferPoint{123, 45}));
}

TEST(MapToBuffer, MiddleOfTheScreenIsTheMiddleOfTheBuffer) {
    const DisplayArea area = FitKeepingAspect(1024, 768, 1920, 1080);
    EXPECT_EQ(MapToBuffer(area, 1024, 768, 960, 540), (BufferPoint{512, 384}));
}

TEST(MapToBuffer, EdgesOfThePictureAreTheBufferEdges) {
    const DisplayArea area = FitKeepingAspect(1024, 768, 1920, 1080);
    EXPECT_EQ(MapToBuffer(area, 1024, 768, 240, 0), (BufferPoint{0, 0}));
    // Column 1679 is the picture's last, 240 + 1440 - 1. (1679 - 240) * 1024 / 1440 is 1023.3,
    // which is cut to 1023.
    EXPECT_EQ(MapToBuffer(area, 1024, 768, 1679, 1079), (BufferPoint{1023, 767}));
}

TEST(MapToBuffer, BarsMapOutsideTheBuffer) {
    const DisplayArea area = FitKeepingAspect(1024, 768, 1920, 1080);
    // One column into the bar is -0.71 of a buffer pixel. It has to round down to -1, as cutting
    // towards zero would give 0 and put the bar inside the picture.
    EXPECT_EQ(MapToBuffer(area, 1024, 768, 239, 540).x, -1);
    EXPECT_EQ(MapToBuffer(area, 1024, 768, 100, 540).x, -100);
    EXPECT_GE(MapToBuffer(area, 1024, 768, 1680, 540).x, 1024);
    EXPECT_GE(MapToBuffer(area, 1024, 768, 1919, 540).x, 1024);
}

TEST(MapToBuffer, BarsAboveAndBelowMapOutsideToo) {
    const DisplayArea area = FitKeepingAspect(800, 600, 1280, 1024);
    EXPECT_LT(MapToBuffer(area, 800, 600, 640, 10).y, 0);
    EXPECT_GE(MapToBuffer(area, 800, 600, 640, 1000).y, 600);
    EXPECT_EQ(MapToBuffer(area, 800, 600, 640, 512), (BufferPoint{400, 300}));
}

}  // namespace
}  // namespace folivo
