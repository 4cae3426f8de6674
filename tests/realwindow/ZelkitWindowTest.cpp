// Zelkit as a user meets it: the start menu over the main window, the main
// window once a kind is chosen, and files dragged onto it from another
// program.

#include "ZelkitFixture.h"

namespace realwindow {
namespace {

TEST_F(ZelkitTest, StartMenuShowsItsThreePicturesAt500By192OverTheMainWindow) {
    ASSERT_NO_FATAL_FAILURE(StartZelkit());
    const QRect menu = X().ClientArea(startMenu_);
    EXPECT_EQ(menu.size(), QSize(500, 192));

    for (const MenuPicture& picture : kMenuPictures) {
        SCOPED_TRACE(picture.file);
        const QImage expected = OnWhite(QImage(QString::fromUtf8(REALWINDOW_MENU_PICTURES "/") + picture.file));
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(WaitForScreen([&](const QImage& shot) {
                      const int different = DifferentPixels(shot, menu.topLeft() + picture.at, expected);
                      return different == 0 ? "" : std::to_string(different) + " pixels differ from the picture";
                  }),
                  "");
    }
    // "Menu" in large letters above the pictures.
    EXPECT_GT(CountPixels(X().Shot(), QRect(menu.topLeft() + QPoint(224, 0), QSize(97, 39)), IsDark), 50);
}

// The start menu has no way out but its pictures: neither the Escape key
// nor the window manager's close button ends it.
TEST_F(ZelkitTest, StartMenuStaysOnEscapeAndOnTheCloseButton) {
    ASSERT_NO_FATAL_FAILURE(StartZelkit());
    Hands().Activate(startMenu_);
    Hands().Key("Escape");
    EXPECT_FALSE(WaitUntilGone(startMenu_, Bound(2000))) << "Escape closed the start menu";
    X().AskToClose(startMenu_);
    EXPECT_FALSE(WaitUntilGone(startMenu_, Bound(2000))) << "the close button closed the start menu";
}

TEST_F(ZelkitTest, ChoosingAKindClosesTheStartMenuAndSaysWhatToDropInTheStatusBar) {
    ASSERT_NO_FATAL_FAILURE(StartZelkit());
    const QRect client = X().ClientArea(mainWindow_);
    EXPECT_EQ(StatusTextPixels(X().Shot(), client), 0) << "the status bar has text before a choice";

    ASSERT_NO_FATAL_FAILURE(Choose(kRightReadingBook));
    EXPECT_EQ(WaitForScreen([&](const QImage& shot) {
                  return StatusTextPixels(shot, client) > 50 ? "" : "the status bar shows no text after the choice";
              }),
              "");
}

TEST_F(ZelkitTest, MainWindowIs640By480FrameIncluded) {
    ASSERT_NO_FATAL_FAILURE(StartZelkit());
    ASSERT_NO_FATAL_FAILURE(Choose(kLeftReadingBook));
    const std::optional<FrameExtents> frame = X().Frame(mainWindow_);
    ASSERT_TRUE(frame) << "the window manager gave the main window no frame";
    const QRect client = X().ClientArea(mainWindow_);
    EXPECT_EQ(QSize(client.width() + frame->left + frame->right, client.height() + frame->top + frame->bottom),
              QSize(640, 480))
        << "client area " << client.width() << " x " << client.height() << ", frame left " << frame->left << ", right "
        << frame->right << ", top " << frame->top << ", bottom " << frame->bottom;
}

TEST_F(ZelkitTest, FilesDraggedFromAnotherProgramAreTakenByTheMainWindow) {
    ASSERT_NO_FATAL_FAILURE(StartMakingALeftReadingBookWithTwoPicturesToDrag());

    // Dropped on the bare screen, the files are refused: what the source
    // hears does tell a taker from none.
    Drag({XSession::kScreenWidth - 40, XSession::kScreenHeight - 40});
    EXPECT_EQ(DropAnswer(), "dropped: ignore");
    // Dropped on the entry list, Zelkit takes them.
    Drag(X().ClientArea(mainWindow_).topLeft() + QPoint(100, 150));
    EXPECT_EQ(DropAnswer(), "dropped: copy");
}

TEST_F(ZelkitTest, DroppedPicturesAskForThePageModeInADialogThatStays371High) {
    ASSERT_NO_FATAL_FAILURE(StartMakingALeftReadingBookWithTwoPicturesToDrag());

    Drag(X().ClientArea(mainWindow_).topLeft() + QPoint(100, 150));
    const std::optional<ClientWindow> dialog = WaitForWindow(*zelkit_, "取り込み設定");
    ASSERT_TRUE(dialog) << "no page-mode dialog after the drop";
    const auto outerHeight = [&] { return OuterHeight(dialog->id); };
    // (Its height when first shown is checked in
    // ZelkitMakingTest.PageModeDialogIs371HighWhenFirstShown.)
    // Made taller, as by its lower edge, it goes back to its height.
    const QRect client = SettledClientArea(dialog->id);
    Hands().ResizeWindow(dialog->id, {client.width() + 40, client.height() + 80});
    EXPECT_TRUE(PollUntil([&] { return X().ClientArea(dialog->id).width() == client.width() + 40; }, kWindowBound))
        << "the width does not follow the drag";
    EXPECT_TRUE(PollUntil([&] { return outerHeight() == 371; }, kWindowBound)) << "outer height " << outerHeight();

    // The files were taken before the question; answering it closes it.
    EXPECT_EQ(DropAnswer(), "dropped: copy");
    Hands().Click(SettledClientArea(dialog->id).topLeft() + QPoint(16 + 64, 288 + 12));
    EXPECT_TRUE(WaitUntilGone(dialog->id));
}

}  // namespace
}  // namespace realwindow
