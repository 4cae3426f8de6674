/*
 * Drives one running Folivo as a reader would, by window, mouse and keyboard. Starting it sets
 * folivo_ and window_, which the other steps read, so it must come first. The title, dialog and
 * spread steps return an empty string on success and otherwise the problem as text.
 */
#include "FolivoFixture.h"

#include "Poll.h"
#include "ScreenChecks.h"

namespace realwindow {

namespace fs = std::filesystem;

fs::path FolivoTest::CopyFolivo() {
    // Copies only on the first call; later calls return the same folder.
    if (programFolder_.empty())
        programFolder_ = User().CopyProgramFolder(REALWINDOW_VIEWER_DIR, {"Folivo", "Plug-in", "Demo"});
    return programFolder_;
}

void FolivoTest::StartFolivo() {
    CopyFolivo();
    folivo_ = &Start(programFolder_ / "Folivo");
    const std::optional<ClientWindow> window = WaitForWindow(*folivo_, kTitle);
    // A fatal failure leaves only this function, with window_ not set, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(window) << "no window titled \"" << kTitle << "\" appeared";
    window_ = window->id;
}

ViewerDisplay FolivoTest::Display(QSize picture) { return {X().ClientArea(window_), picture}; }

std::string FolivoTest::WaitForTitleScreen(const QRect& client, QSize picture) {
    // The picture is checked at points computed from client, so the window must have that area
    // first.
    if (!PollUntil([&] { return X().ClientArea(window_) == client; }, kWindowBound)) {
        const QRect now = X().ClientArea(window_);
        return "the client area is " + std::to_string(now.width()) + " x " + std::to_string(now.height()) + " at " +
               Text(now.topLeft()) + ", not " + std::to_string(client.width()) + " x " +
               std::to_string(client.height()) + " at " + Text(client.topLeft());
    }
    const ViewerDisplay display{client, picture};
    return WaitForScreen([&](const QImage& shot) { return TitleScreenProblems(shot, display); });
}

std::string FolivoTest::OpenThroughDialog(const fs::path& book) {
    Hands().Click(CaptionPoint(Display(), TitleCaption::Load));
    // Passing window_ keeps the main window from being taken for the dialog.
    const std::optional<ClientWindow> dialog = WaitForOtherWindow(*folivo_, {window_});
    if (!dialog) return "LOAD opened no file dialog";
    Hands().Activate(dialog->id);
    // Qt's own dialog starts with the focus in its file name field.
    Hands().Type(book.string());
    Hands().Key("Return");
    if (!WaitUntilGone(dialog->id)) return "the file dialog stayed open after Enter";
    return {};
}

std::string FolivoTest::WaitForSpread(QRgb left, QRgb right) {
    // Measured once, so a resize during the wait is not followed.
    const ViewerDisplay display = Display();
    return WaitForScreen([&](const QImage& shot) { return SpreadProblems(shot, display, left, right); });
}

void FolivoTest::ExpectEscapeEndsWithStatusZero() {
    Hands().Key("Escape");
    const std::optional<ExitStatus> status = folivo_->Process().WaitForExit(kWindowBound);
    // Stops here on a timeout, since the next line dereferences status.
    ASSERT_TRUE(status) << "Folivo is still running after Escape";
    EXPECT_TRUE(status->exited && status->code == 0) << Describe(*status);
}

}  // namespace realwindow
