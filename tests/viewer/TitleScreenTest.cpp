/*
 * Drives the whole form with scripted input on a headless machine and checks how the title screen
 * answers the pointer, the mouse buttons and Enter. Each test builds a FormRun, queues input by
 * frame number and, where it must look at a moment in between, sets a present callback that
 * samples the picture or state. Run then plays the script to its end, so everything is queued
 * before it and the final results are read after it.
 */
#include <gtest/gtest.h>

#include "FormRun.h"

namespace folivo {
namespace {

using testing::FormRun;
using Input = HeadlessPlatform::Input;

// In the 640 × 480 window the centre is (320, 240).
constexpr int cx = 320, cy = 240;

struct Hotspot {
    const char* name;
    int left, top, right, bottom;  // open rectangle, relative to the centre
};
// The order matters: the highlight test takes LOAD by its index, 3.
const Hotspot kHotspots[] = {
    {"640 : 480", -152, -67, -72, -50}, {"800 : 600", -59, -67, 22, -51}, {"1024 : 768", 34, -67, 119, -50},
    {"LOAD", -63, 207, -18, 224},       {"EXIT", -10, 207, 30, 224},
};

// The cursor while the pointer rests at (x, y).
CursorShape CursorAt(int x, int y) {
    FormRun run;
    CursorShape seen = CursorShape::Default;
    run.machine.AtFrame(0, Input::Move(x, y));
    run.machine.OnPresent([&](const Surface&, int index) {
        // Sampled two frames after the move is queued, and before the Escape of frame 3.
        if (index == 2) seen = run.machine.Cursor();
    });
    run.Escape(3);
    run.Run();
    return seen;
}

// Each edge is probed with the other coordinate at the middle, so that only this edge decides. For
// 640 : 480, x 168 and 248 are outside, 169 and 247 inside.
TEST(TitleScreen, HotspotsAreOpenRectangles) {
    for (const Hotspot& h : kHotspots) {
        SCOPED_TRACE(h.name);
        const int midY = cy + (h.top + h.bottom) / 2, midX = cx + (h.left + h.right) / 2;
        EXPECT_EQ(CursorAt(cx + h.left, midY), CursorShape::Default);
        EXPECT_EQ(CursorAt(cx + h.left + 1, midY), CursorShape::HandPoint);
        EXPECT_EQ(CursorAt(cx + h.right - 1, midY), CursorShape::HandPoint);
        EXPECT_EQ(CursorAt(cx + h.right, midY), CursorShape::Default);
        EXPECT_EQ(CursorAt(midX, cy + h.top), CursorShape::Default);
        EXPECT_EQ(CursorAt(midX, cy + h.bottom - 1), CursorShape::HandPoint);
    }
}

TEST(TitleScreen, AHoveredCaptionIsHighlightedInRed) {
    FormRun run;
    const Hotspot& load = kHotspots[3];
    run.machine.AtFrame(0, Input::Move(cx - 40, cy + 215));
    // Starting at -1, either count fails its check if its frame is never presented.
    int redBefore = -1, redAfter = -1;
    auto countRed = [&](const Surface& frame) {
        int red = 0;
        for (int y = cy + load.top; y < cy + load.bottom; ++y)
            for (int x = cx + load.left; x < cx + load.right; ++x) {
                uint32_t p = frame.At(x, y);
                // Strong red with weak green and blue: a white or grey pixel fails on green and
                // blue, so plain lettering adds nothing.
                red += ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) < 90;
            }
        return red;
    };
    run.machine.OnPresent([&](const Surface& frame, int index) {
        if (index == 0) redBefore = countRed(frame);
        if (index == 2) redAfter = countRed(frame);
    });
    run.Escape(3);
    run.Run();
    EXPECT_EQ(redBefore, 0);
    EXPECT_GT(redAfter, 50);
}

TEST(TitleScreen, LoadActsOnThePressOnceWhileItIsHeld) {
    FormRun run;
    run.Click(cx - 40, cy + 215, 1, 10);
    run.Escape(15);
    EXPECT_EQ(run.Run(), 0);
    ASSERT_EQ(run.machine.Dialogs().size(), 1u);
    EXPECT_EQ(run.machine.Dialogs()[0].kind, HeadlessPlatform::Dialog::OpenFile);
    EXPECT_EQ(run.machine.Dialogs()[0].text, "Folivoファイル(*.folv *.folvL *.folvR)|*.folv; *.folvL; *.folvR");
}

TEST(TitleScreen, EnterIsRememberedUntilThePointerReachesLoad) {
    FormRun run;
    run.machine.AtFrame(1, Input::Move(10, 10));
    run.machine.AtFrame(1, Input::Press(Key::Enter));
    run.machine.AtFrame(2, Input::Release(Key::Enter));
    // Still -1 if frame 8 never comes, so the zero below proves that the count was taken, after
    // Enter and before the move.
    int dialogsBeforeMove = -1;
    run.machine.OnPresent([&](const Surface&, int index) {
        if (index == 8) dialogsBeforeMove = static_cast<int>(run.machine.Dialogs().size());
    });
    run.machine.AtFrame(9, Input::Move(cx - 40, cy + 215));
    run.Escape(14);
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(dialogsBeforeMove, 0);
    EXPECT_EQ(run.machine.Dialogs().size(), 1u);
}

TEST(TitleScreen, ResolutionCaptionsSwitchTheDisplay) {
    FormRun run;
    std::vector<DisplayMode> modes;
    run.machine.OnPresent([&](const Surface& frame, int) {
        DisplayMode now{run.form.Screen().DisplayKind == TDisplayKind::FullScreen, frame.Width(), frame.Height()};
        // Only changes are kept, so the expected list does not depend on how many frames each mode
        // lasts.
        if (modes.empty() || !(modes.back() == now)) modes.push_back(now);
    });
    // 640 in the window goes full screen; 640 again comes back; 800 and
    // 1024 are always full screen (centres move with the size).
    run.Click(cx - 110, cy - 58, 2);
    run.Click(cx - 110, cy - 58, 6);
    run.Click(cx - 20, cy - 58, 10);
    run.Click(400 + 70, 300 - 58, 14);
    // From 1024 × 768 full screen the 640 caption leads straight to the window, the last mode
    // expected.
    run.Click(512 - 110, 384 - 58, 18);
    run.Escape(22);
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(modes, (std::vector<DisplayMode>{{false, 640, 480},
                                               {true, 640, 480},
                                               {false, 640, 480},
                                               {true, 800, 600},
                                               {true, 1024, 768},
                                               {false, 640, 480}}));
    EXPECT_EQ(run.form.CurrentResolution(), TResolution::R640x480);
}

TEST(TitleScreen, ExitSavesAndEnds) {
    FormRun run;
    // No Escape is queued: the click on EXIT alone has to end the run.
    run.Click(cx + 10, cy + 215, 2);
    EXPECT_EQ(run.Run(), 0);
    EXPECT_TRUE(std::filesystem::exists(run.SettingsFile()));
    EXPECT_EQ(run.machine.EndStatus(), 0);
}

TEST(TitleScreen, ARightClickOpensTheBookshelfAndComesBack) {
    FormRun run;
    // The point is (210, 182), inside the 640 : 480 caption, where a left click would switch the
    // display.
    run.machine.AtFrame(1, Input::Down(MouseButton::Right, cx - 110, cy - 58));
    run.machine.AtFrame(3, Input::Up(MouseButton::Right, cx - 110, cy - 58));
    run.Escape(6);
    EXPECT_EQ(run.Run(), 0);
    // A right press over a caption is not a press of the caption.
    EXPECT_EQ(run.machine.DisplayChanges(), 1);
}

}  // namespace
}  // namespace folivo
