/*
 * Loads named images into numbered slots of a draw screen that runs on a fake host, then draws
 * with one of them. A refused load is seen in the return value and in a slot that stays empty.
 */
#include <gtest/gtest.h>

#include "viewer/screens/Furniture.h"

#include "ViewerFixture.h"

namespace folivo {
namespace {

using testing::FakeHost;

TEST(ScreenImages, LoadIntoTheirSlotsWithWhiteAsTheKeyOfAll) {
    FakeHost host;
    TDrawScreen screen(host);
    screen.DisplayKind = TDisplayKind::Window;
    screen.Init();
    screen.LoadResourceImage(1, "A");
    screen.LoadResourceImage(2, "TITLE2");
    screen.LoadResourceImage(3, "RIGHT2");
    ASSERT_TRUE(screen.ImageSurface[1] && screen.ImageSurface[2] && screen.ImageSurface[3]);
    EXPECT_FALSE(screen.ImageSurface[0]);
    EXPECT_EQ(screen.ImageSurface[1]->Width(), 228);
    EXPECT_EQ(screen.ImageSurface[1]->Height(), 790);
    EXPECT_EQ(screen.ImageSurface[2]->Width(), 320);
    EXPECT_EQ(screen.ImageSurface[3]->Height(), 480);
    EXPECT_EQ(screen.ColorKey, 0xFFFFFFFFu);

    // The black swatch stretched over the screen clears it.
    screen.BackBuffer->Fill(0xFF123456);
    DrawBlack(screen, {0, 0, 640, 480});
    EXPECT_EQ(screen.BackBuffer->At(0, 0), 0xFF000000u);
    // The rectangle's right and bottom edges are exclusive, so (639, 479) is the last pixel that
    // 640 x 480 covers.
    EXPECT_EQ(screen.BackBuffer->At(639, 479), 0xFF000000u);
}

TEST(ScreenImages, AnUnknownImageIsReportedToTheCaller) {
    FakeHost host;
    TDrawScreen screen(host);
    screen.Init();
    // What follows is the caller's to decide: the draw screen only says so.
    EXPECT_FALSE(screen.LoadResourceImage(1, "NOPE"));
    // "A" loads into slot 1 in the test above, so here it is the slot number 4 that is refused.
    EXPECT_FALSE(screen.LoadResourceImage(4, "A"));
    EXPECT_FALSE(screen.ImageSurface[1]);
    EXPECT_EQ(host.machine.EndStatus(), std::nullopt);
}

}  // namespace
}  // namespace folivo
