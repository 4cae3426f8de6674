/*
 * Drives the whole form on the headless machine: start-up on the title screen, recovery from an
 * error, and the ways out. A test that runs the form queues its input and present callback first,
 * because Run() comes back only when start-up and the screen loops are over. State during the run
 * is therefore read inside the callback, and what outlasts the run is checked after it. The mouse
 * test never calls Run() and feeds the handlers directly.
 */
#include <gtest/gtest.h>

#include "FormRun.h"
#include "core/text/Cp932.h"

#include <stdexcept>

namespace folivo {
namespace {

using testing::FormRun;

TEST(Form, StartsOnTheTitleScreenInA640By480Window) {
    FormRun run;
    // Carried out of the callback so that one check after the run depends on frame 0 having been
    // presented; the expectations inside would pass unnoticed if it never was.
    int cursorAtFirstFrame = -1;
    run.machine.OnPresent([&](const Surface&, int index) {
        if (index != 0) return;
        const TForm1& f = run.form;
        EXPECT_EQ(f.CurrentScreenMode(), TScreenMode::Title);
        EXPECT_EQ(f.CurrentResolution(), TResolution::R640x480);
        EXPECT_EQ(f.DisplayWidth(), 640);
        EXPECT_EQ(f.DisplayHeight(), 480);
        EXPECT_EQ(f.Screen().DisplayKind, TDisplayKind::Window);
        EXPECT_EQ(f.ShelfState().ShelfPhase, TShelfPhase::CoverSlidesLeft);
        EXPECT_EQ(f.ShelfState().CoverRow, 25);
        EXPECT_EQ(f.ViewerSettings().PageSpeed, 50);
        EXPECT_EQ(f.ViewerSettings().ShelfSpeed, 50);
        EXPECT_EQ(f.ViewerSettings().FontName, cp932::Literal("MS ゴシック"));
        EXPECT_TRUE(f.Screen().ImageSurface[1] && f.Screen().ImageSurface[2] && f.Screen().ImageSurface[3]);
        cursorAtFirstFrame = static_cast<int>(run.machine.Cursor());
    });
    run.Escape(3);
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(run.machine.Display(), std::nullopt);  // released on the way out
    EXPECT_EQ(cursorAtFirstFrame, static_cast<int>(CursorShape::Default));
    EXPECT_EQ(run.machine.DisplayChanges(), 1);
}

TEST(Form, MouseHandlersRecordTheHalfAndTheButton) {
    FormRun run;
    TForm1& f = run.form;
    // The form is not started here, so it needs a width to halve: with 640, x = 320 still counts
    // as left and 321 is the first right position. The height can stay 0 because only x decides
    // the half.
    TForm1TestAccess::SetDisplaySize(f, 640, 0);
    constexpr TMouseButton kLeftHalf = TMouseButton::LeftHalf, kRightHalf = TMouseButton::RightHalf;
    struct Case {
        MouseButton button;
        int x;
        TMouseButton expected;
    } cases[] = {
        {MouseButton::Left, 320, kLeftHalf},
        {MouseButton::Left, 321, kRightHalf},
        {MouseButton::Middle, 320, kLeftHalf},
        {MouseButton::Middle, 639, kRightHalf},
        {MouseButton::Right, 10, TMouseButton::Right},
        {MouseButton::Right, 600, TMouseButton::Right},
        {MouseButton::Left, 0, kLeftHalf},
    };
    for (const Case& c : cases) {
        f.FormMouseDown(c.button, c.x, 100);
        EXPECT_EQ(f.MouseState().MouseButton, c.expected) << c.x;
    }
    // A right press while the left is held, then releasing the left.
    f.FormMouseDown(MouseButton::Left, 500, 0);
    // The state holds one value, not a set of held buttons: the right press replaces the left
    // half, and releasing the left then clears it to None although no release of the right was
    // sent.
    f.FormMouseDown(MouseButton::Right, 500, 0);
    EXPECT_EQ(f.MouseState().MouseButton, TMouseButton::Right);
    f.FormMouseUp(MouseButton::Left, 500, 0);
    EXPECT_EQ(f.MouseState().MouseButton, TMouseButton::None);
    f.FormMouseMove(12, 34);
    EXPECT_EQ(f.MouseState().MouseX, 12);
    EXPECT_EQ(f.MouseState().MouseY, 34);
}

// Whatever goes wrong inside a screen is shown with its message, and the
// viewer carries on from the title screen with no book held.
TEST(Form, AnErrorEscapingAScreenIsShownAndTheTitleComesBack) {
    FormRun run;
    int titleFramesAfter = 0;
    run.machine.OnPresent([&](const Surface&, int index) {
        // Throwing from the present callback makes the error rise through the screen loop that
        // asked for the frame.
        if (index == 2) {
            // Once: the frame is counted before this runs.
            TForm1TestAccess::Screen(run.form).PageSurface[4] = std::make_unique<Surface>(1, 1);
            throw std::runtime_error("壊れた画像です");
        }
        if (index > 2 && run.form.CurrentScreenMode() == TScreenMode::Title) ++titleFramesAfter;
    });
    // Escape at frame 8 leaves enough frames after the throw at frame 2 for the title to be
    // counted more than twice.
    run.Escape(8);
    EXPECT_EQ(run.Run(), 0);
    ASSERT_FALSE(run.machine.Dialogs().empty());
    EXPECT_EQ(run.machine.Dialogs()[0].text, "壊れた画像です");
    EXPECT_EQ(run.machine.Dialogs()[0].icon, MessageIcon::Error);
    EXPECT_GT(titleFramesAfter, 2);
}

// The program folder starts without a settings file, so finding one afterwards shows that closing
// the window went through the saving exit.
TEST(Form, ClosingTheWindowQuitsLikeEscape) {
    FormRun run;
    run.machine.AtFrame(2, HeadlessPlatform::Input::CloseWindow());
    EXPECT_EQ(run.Run(), 0);
    EXPECT_TRUE(std::filesystem::exists(run.SettingsFile()));
}

}  // namespace
}  // namespace folivo
