/*
 * Starts the viewer from a copy in the user's folder, finds its window and drives it with pointer
 * and keys, judging the result from screen shots. StartFolivo sets the process and window that the
 * other steps use, so it comes before them. Window places are read afresh through Display, which
 * maps points of the picture to the screen. The waits for a screen or a dialog return their
 * failure as text, empty on success, while starting, ending and holding a key fail the test
 * themselves.
 */
#include "FolivoDriver.h"

#include <gtest/gtest.h>

#include "Poll.h"
#include "ScreenChecks.h"

namespace realwindow {

namespace fs = std::filesystem;

fs::path FolivoDriver::CopyFolivo(const std::string& folderName) {
    // Only the first call copies; later calls return that folder and ignore folderName. A case
    // that wants a named folder must therefore ask for it before StartFolivo, which calls this
    // with no name.
    if (programFolder_.empty())
        programFolder_ =
            desktop_.User().CopyProgramFolder(REALWINDOW_VIEWER_DIR, {"Folivo", "Plug-in", "Demo"}, folderName);
    return programFolder_;
}

void FolivoDriver::StartFolivo(const std::vector<std::string>& arguments) {
    CopyFolivo();
    folivo_ = &desktop_.Start(programFolder_ / "Folivo", arguments);
    const std::optional<ClientWindow> window = desktop_.WaitForWindow(*folivo_, kTitle);
    ASSERT_TRUE(window) << "no window titled \"" << kTitle << "\" appeared within " << Seconds(kWindowBound) << ". "
                        << desktop_.DescribeWindows(*folivo_);
    window_ = window->id;
}

ViewerDisplay FolivoDriver::Display(QSize picture) { return {desktop_.X().ClientArea(window_), picture}; }

QPoint FolivoDriver::At(int dx, int dy) {
    const ViewerDisplay display = Display();
    return display.ToScreen(display.Centre() + QPoint(dx, dy));
}

QRect FolivoDriver::Area(int left, int top, int right, int bottom) {
    const ViewerDisplay display = Display();
    const QPoint c = display.Centre();
    // QRect built from two points includes both corners, hence the - 1: left -260 and right -60
    // give a width of 200, not 201.
    return display.ToScreen(QRect(QPoint(c.x() + left, c.y() + top), QPoint(c.x() + right - 1, c.y() + bottom - 1)));
}

std::string FolivoDriver::WaitForTitleScreen(const QRect& client, QSize picture) {
    // Place and size must both match before the picture is judged, because the probes below are
    // laid out from client. Each wait has its own bound, so together they may take 90 s and then
    // 60 s.
    if (!PollUntil([&] { return desktop_.X().ClientArea(window_) == client; }, kWindowBound)) {
        const QRect now = desktop_.X().ClientArea(window_);
        return "the client area is " + std::to_string(now.width()) + " x " + std::to_string(now.height()) + " at " +
               Text(now.topLeft()) + ", not " + std::to_string(client.width()) + " x " +
               std::to_string(client.height()) + " at " + Text(client.topLeft()) + ", after " +
               Seconds(kWindowBound) + ". " + desktop_.DescribeScreen();
    }
    const ViewerDisplay display{client, picture};
    return desktop_.WaitForScreen([&](const QImage& shot) { return TitleScreenProblems(shot, display); });
}

std::string FolivoDriver::OpenThroughDialog(const fs::path& book, QSize picture) {
    desktop_.Hands().Click(CaptionPoint(Display(picture), TitleCaption::Load));
    // Whatever shown window of the program is not the main one counts as the dialog, so no other
    // may be open beforehand.
    const std::optional<ClientWindow> dialog = desktop_.WaitForOtherWindow(*folivo_, {window_});
    if (!dialog) return "LOAD opened no file dialog within " + Seconds(kWindowBound) + ". " + desktop_.DescribeScreen();
    desktop_.Hands().Activate(dialog->id);
    // Qt's own dialog starts with the focus in its file name field.
    desktop_.Hands().Type(book.string());
    desktop_.Hands().Key("Return");
    if (!desktop_.WaitUntilGone(dialog->id))
        return "the file dialog stayed open for " + Seconds(kWindowBound) + " after Enter. " + desktop_.DescribeScreen();
    return {};
}

std::string FolivoDriver::WaitForSpread(QRgb left, QRgb right) {
    // Taken once for the whole wait, so the window must already be at its final place and size.
    const ViewerDisplay display = Display();
    return desktop_.WaitForScreen([&](const QImage& shot) { return SpreadProblems(shot, display, left, right); });
}

void FolivoDriver::ExpectEscapeEndsWithStatusZero() {
    // The key goes to the window with the focus, which a click elsewhere
    // or a dialog just closed may have left with another window.
    desktop_.Hands().Activate(window_);
    desktop_.Hands().Key("Escape");
    const std::optional<ExitStatus> status = folivo_->Process().WaitForExit(kWindowBound);
    ASSERT_TRUE(status) << "Folivo is still running " << Seconds(kWindowBound) << " after Escape. "
                        << desktop_.DescribeScreen();
    EXPECT_TRUE(status->exited && status->code == 0) << Describe(*status);
}

void FolivoDriver::HoldKey(const std::string& name, std::chrono::milliseconds held) {
    // The division is by 1000.0 to keep fractions: 150 ms becomes "0.150000". The hold is also
    // added to the tool's 10 s bound, so a long one does not time out.
    const std::string seconds = std::to_string(held.count() / 1000.0);
    const ToolResult result =
        RunTool({"xdotool", "keydown", name, "sleep", seconds, "keyup", name},
                {"PATH=/usr/local/bin:/usr/bin:/bin", "DISPLAY=" + desktop_.X().DisplayName()}, Bound(10000) + held);
    ASSERT_TRUE(!result.timedOut && result.status.exited && result.status.code == 0)
        << "xdotool could not hold " << name << ": " << Describe(result.status);
}

}  // namespace realwindow
