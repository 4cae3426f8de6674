// Zelkit as a user meets it: the start menu over the main window, the main
// window once a kind is chosen, and files dragged onto it from another
// program.

#include <QImage>
#include <QPainter>

#include "BookFiles.h"
#include "Poll.h"
#include "RealWindowTest.h"
#include "ScreenChecks.h"

namespace realwindow {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMainTitle = "Zelkit ver 2.2";
constexpr const char* kStartMenuTitle = "Zelkit";
constexpr const char* kDragSourceTitle = "drag-source";

// The start menu's pictures as the program carries them, and where its
// client area shows them.
struct MenuPicture {
    const char* file;
    QPoint at;
};
enum MenuChoice { kLeftReadingBook, kRightReadingBook, kGroup };
const MenuPicture kMenuPictures[] = {
    {"LeftReading.png", {24, 48}},
    {"RightReading.png", {192, 48}},
    {"Group.png", {360, 48}},
};

// The picture as it looks on a white ground.
QImage OnWhite(const QImage& picture) {
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    return flat;
}

// Pixels of the screen, from its point at, that differ from the picture.
int DifferentPixels(const QImage& shot, QPoint at, const QImage& picture) {
    int different = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!Near(shot.pixel(at + QPoint(x, y)), picture.pixel(x, y), 8)) ++different;
    return different;
}

// Text of the main window's status bar: dark letters in its left part.
int StatusTextPixels(const QImage& shot, const QRect& client) {
    return CountPixels(shot, QRect(client.left() + 2, client.bottom() - 17, 300, 16), IsDark);
}

class ZelkitTest : public RealWindowTest {
protected:
    // Starts a private copy of the program and waits for the start menu
    // over the main window.
    void StartZelkit() {
        const fs::path folder = User().CopyProgramFolder(REALWINDOW_MAKER_DIR, {"Zelkit", "Plug-in"});
        zelkit_ = &Start(folder / "Zelkit");
        const auto menu = WaitForWindow(*zelkit_, kStartMenuTitle);
        ASSERT_TRUE(menu) << "no start menu titled \"" << kStartMenuTitle << "\" appeared";
        startMenu_ = menu->id;
        const auto main = WaitForWindow(*zelkit_, kMainTitle);
        ASSERT_TRUE(main) << "no main window titled \"" << kMainTitle << "\" appeared";
        mainWindow_ = main->id;
        // Shown is not yet painted: the entry list's white, below the menu.
        const QPoint list = X().ClientArea(mainWindow_).topLeft() + QPoint(20, 400);
        ASSERT_EQ(WaitForScreen([&](const QImage& shot) {
                      return IsWhite(shot.pixel(list)) ? "" : "the main window's entry list is not painted";
                  }),
                  "");
    }

    // Clicks the start menu's picture of that kind and waits for the menu
    // to go.
    void Choose(MenuChoice picture) {
        const QRect menu = X().ClientArea(startMenu_);
        const QImage image(QString::fromUtf8(REALWINDOW_MENU_PICTURES "/") + kMenuPictures[picture].file);
        Hands().Click(menu.topLeft() + kMenuPictures[picture].at + QPoint(image.width() / 2, image.height() / 2));
        ASSERT_TRUE(WaitUntilGone(startMenu_)) << "the start menu stayed after a click on its picture";
    }

    // Starts the drag source with the files, out of Zelkit's way.
    void StartDragSource(const std::vector<fs::path>& files) {
        std::vector<std::string> names;
        for (const fs::path& file : files) names.push_back(file.string());
        dragSource_ = &Start(REALWINDOW_DRAG_SOURCE, names);
        const auto window = WaitForWindow(*dragSource_, kDragSourceTitle);
        ASSERT_TRUE(window) << "the drag source showed no window";
        dragSourceWindow_ = window->id;
        Hands().MoveWindow(dragSourceWindow_, {40, 40});
        const QRect zelkit = X().ClientArea(mainWindow_).adjusted(-30, -30, 30, 30);
        ASSERT_TRUE(PollUntil([&] { return !X().ClientArea(dragSourceWindow_).intersects(zelkit); }, kWindowBound))
            << "the drag source stays over Zelkit";
    }

    // Zelkit making a left-reading book, and a drag source holding two
    // pictures of the library.
    void StartMakingALeftReadingBookWithTwoPicturesToDrag() {
        const fs::path first = User().Write("library/scans/P001.JPG", FlatJpeg(200, 300, 0xD04040));
        const fs::path second = User().Write("library/scans/P002.PNG", FlatPng(200, 300, 0x4060D0));
        ASSERT_NO_FATAL_FAILURE(StartZelkit());
        ASSERT_NO_FATAL_FAILURE(Choose(kLeftReadingBook));
        ASSERT_NO_FATAL_FAILURE(StartDragSource({first, second}));
    }

    // Presses on the drag source, moves the pointer to the point in steps
    // and releases there, as a user drags files from a file manager.
    void Drag(QPoint screen) {
        reportsBefore_ = Reports().size();
        const QPoint from = X().ClientArea(dragSourceWindow_).center();
        Hands().MoveTo(from);
        Hands().Press();
        Hands().Glide(from, screen, 20);
        Hands().Release();
    }

    // What the drop target answered to the last drag, as the drag source
    // reports it. The answer comes once the target has handled the drop,
    // so after any dialog the drop opens.
    std::string DropAnswer() {
        std::string answer = "no answer from the drag source";
        PollUntil(
            [&] {
                const auto reports = Reports();
                if (reports.size() <= reportsBefore_) return false;
                answer = reports[reportsBefore_];
                return true;
            },
            kWindowBound);
        return answer;
    }

    DesktopProgram* zelkit_ = nullptr;
    WindowId startMenu_ = 0;
    WindowId mainWindow_ = 0;

private:
    std::vector<std::string> Reports() const {
        std::vector<std::string> lines;
        std::string output = dragSource_->Output();
        std::size_t start = 0;
        for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = output.substr(start, end - start);
            if (line.rfind("dropped: ", 0) == 0) lines.push_back(line);
        }
        return lines;
    }

    DesktopProgram* dragSource_ = nullptr;
    WindowId dragSourceWindow_ = 0;
    std::size_t reportsBefore_ = 0;
};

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

// Waits for the drop intake: today a drop only collects the names, and no
// dialog follows. Enable it when the intake asks for the page mode.
TEST_F(ZelkitTest, DISABLED_DroppedPicturesAskForThePageModeInADialogThatStays371High) {
    ASSERT_NO_FATAL_FAILURE(StartMakingALeftReadingBookWithTwoPicturesToDrag());

    Drag(X().ClientArea(mainWindow_).topLeft() + QPoint(100, 150));
    const std::optional<ClientWindow> dialog = WaitForWindow(*zelkit_, "取り込み設定");
    ASSERT_TRUE(dialog) << "no page-mode dialog after the drop";
    const auto outerHeight = [&] {
        const std::optional<FrameExtents> frame = X().Frame(dialog->id);
        return X().ClientArea(dialog->id).height() + (frame ? frame->top + frame->bottom : 0);
    };
    EXPECT_TRUE(PollUntil([&] { return outerHeight() == 371; }, kWindowBound)) << "outer height " << outerHeight();

    // Made taller, as by its lower edge, it goes back to its height.
    const QRect client = X().ClientArea(dialog->id);
    Hands().ResizeWindow(dialog->id, {client.width() + 40, client.height() + 80});
    EXPECT_TRUE(PollUntil([&] { return X().ClientArea(dialog->id).width() == client.width() + 40; }, kWindowBound))
        << "the width does not follow the drag";
    EXPECT_TRUE(PollUntil([&] { return outerHeight() == 371; }, kWindowBound)) << "outer height " << outerHeight();

    // Answering it lets the drop end.
    Hands().Click(X().ClientArea(dialog->id).topLeft() + QPoint(16 + 64, 288 + 12));
    EXPECT_TRUE(WaitUntilGone(dialog->id));
    EXPECT_EQ(DropAnswer(), "dropped: copy");
}

}  // namespace
}  // namespace realwindow
