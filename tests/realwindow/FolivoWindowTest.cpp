// Folivo's window, its title screen, its display sizes and its way out, as
// a user meets them under a window manager.

#include "FolivoFixture.h"
#include "BookFiles.h"
#include "ScreenChecks.h"

namespace realwindow {
namespace {

// Where the window manager puts a 640 × 480 client area centred on the
// screen.
const QRect kCentredWindow{(XSession::kScreenWidth - 640) / 2, (XSession::kScreenHeight - 480) / 2, 640, 480};

TEST_F(FolivoTest, OpensItsTitledWindowCentredAt640By480OnTheTitleScreen) {
    ASSERT_NO_FATAL_FAILURE(StartFolivo());
    EXPECT_EQ(X().ClientArea(window_), kCentredWindow);
    EXPECT_EQ(WaitForTitleScreen(kCentredWindow, {640, 480}), "");

    // The caption under the pointer lights up, and goes out again.
    const ViewerDisplay display = Display();
    Hands().MoveTo(CaptionPoint(display, TitleCaption::Load));
    EXPECT_EQ(WaitForScreen([&](const QImage& shot) {
                  return LoadHighlightPixels(shot, display) >= 30 ? "" : "LOAD is not highlighted under the pointer";
              }),
              "");
    Hands().MoveTo(display.ToScreen({40, 240}));
    EXPECT_EQ(WaitForScreen([&](const QImage& shot) {
                  return LoadHighlightPixels(shot, display) == 0 ? "" : "LOAD stays highlighted";
              }),
              "");
}

TEST_F(FolivoTest, SwitchesToEachFullScreenSizeAndBackToTheWindow) {
    ASSERT_NO_FATAL_FAILURE(StartFolivo());
    ASSERT_EQ(WaitForTitleScreen(kCentredWindow, {640, 480}), "");

    struct Step {
        TitleCaption caption;
        QRect client;   // where the window is afterwards
        QSize picture;  // the size the viewer draws at afterwards
        const char* what;
    };
    const Step steps[] = {
        {TitleCaption::Full800, WholeScreen(), {800, 600}, "800 : 600 from the window"},
        {TitleCaption::Window640, kCentredWindow, {640, 480}, "640 : 480 from full screen 800 x 600"},
        {TitleCaption::Full1024, WholeScreen(), {1024, 768}, "1024 : 768 from the window"},
        {TitleCaption::Window640, kCentredWindow, {640, 480}, "640 : 480 from full screen 1024 x 768"},
        {TitleCaption::Window640, WholeScreen(), {640, 480}, "640 : 480 from the window"},
        {TitleCaption::Window640, kCentredWindow, {640, 480}, "640 : 480 from full screen 640 x 480"},
    };
    QSize picture{640, 480};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Hands().Click(CaptionPoint(Display(picture), step.caption));
        ASSERT_EQ(WaitForTitleScreen(step.client, step.picture), "");
        picture = step.picture;
    }
    // Every change of display saves the settings first.
    EXPECT_TRUE(std::filesystem::exists(ProgramFolder() / "Folivo.ini"));
}

TEST_F(FolivoTest, EscapeEndsWithStatusZeroAndWritesTheSettingsBesideTheProgram) {
    // A settings file from an earlier run, with a speed of its own and a
    // setting the quit must keep.
    Sandbox::WriteFileAt(CopyFolivo() / "Folivo.ini",
                         "[PAGE_SPEED]\r\n640*480=80\r\n[DISPLAY]\r\nPresentsPerSecond=60\r\n");
    ASSERT_NO_FATAL_FAILURE(StartFolivo());
    ASSERT_EQ(WaitForTitleScreen(kCentredWindow, {640, 480}), "");

    Hands().Activate(window_);
    ASSERT_NO_FATAL_FAILURE(ExpectEscapeEndsWithStatusZero());

    const std::string settings = User().Read(ProgramFolder() / "Folivo.ini");
    for (const std::string& line :
         {std::string("[PAGE_SPEED]"), std::string("640*480=80"), std::string("800*600=50"), std::string("1024*768=50"),
          std::string("[FONT]"), std::string("fsItalic=0"), std::string("fsBold=100"), std::string("font_height=0"),
          "Font name=" + Cp932("MS ゴシック"), std::string("[DISPLAY]"), std::string("PresentsPerSecond=60")}) {
        EXPECT_NE(settings.find(line + "\r\n"), std::string::npos) << "no line " << line << " in:\n" << settings;
    }
    // A program folder that can be written keeps the settings; the
    // configuration folder gets none.
    EXPECT_FALSE(std::filesystem::exists(User().ConfigHome() / "folivo" / "Folivo.ini"));
}

}  // namespace
}  // namespace realwindow
