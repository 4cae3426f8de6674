#pragma once

// Zelkit as a user meets it: started from a private copy of its folder,
// the start menu answered by a click on its picture, files dragged onto it
// from another program, and its menus opened by a click and walked with
// the keys.

#include <filesystem>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>

#include "BookFiles.h"
#include "Poll.h"
#include "RealWindowTest.h"
#include "ScreenChecks.h"

namespace realwindow {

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
inline QImage OnWhite(const QImage& picture) {
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    return flat;
}

// Pixels of the screen, from its point at, that differ from the picture.
inline int DifferentPixels(const QImage& shot, QPoint at, const QImage& picture) {
    int different = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!Near(shot.pixel(at + QPoint(x, y)), picture.pixel(x, y), 8)) ++different;
    return different;
}

// Text of the main window's status bar: dark letters in its left part.
inline int StatusTextPixels(const QImage& shot, const QRect& client) {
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
        const QRect zelkit = X().ClientArea(mainWindow_).adjusted(-30, -30, 30, 30);
        // A request that comes while the window manager is still placing
        // the new window can be lost: it is made again until it is done.
        ASSERT_TRUE(PollUntil(
            [&] {
                if (!X().ClientArea(dragSourceWindow_).intersects(zelkit)) return true;
                Hands().MoveWindow(dragSourceWindow_, {40, 40});
                return false;
            },
            kWindowBound, Bound(300)))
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
    // reports it. The answer comes as soon as the target has taken the
    // files; a dialog that the drop opens comes after it.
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

    // The height of a window with the frame the window manager gives it.
    int OuterHeight(WindowId window) {
        const std::optional<FrameExtents> frame = X().Frame(window);
        return X().ClientArea(window).height() + (frame ? frame->top + frame->bottom : 0);
    }

    // The client area of a window once the window manager and the program
    // have done placing it and its middle is painted: a click lands where
    // it is aimed.
    QRect SettledClientArea(WindowId window) {
        QRect last;
        PollUntil(
            [&] {
                const QRect now = X().ClientArea(window);
                const bool settled = now == last && !now.isEmpty() && X().Shot().pixel(now.center()) != qRgb(0, 0, 0);
                last = now;
                return settled;
            },
            kWindowBound, Bound(200));
        return last;
    }

    // Opens the menu of the menu bar whose title is the index-th from the
    // left, walks down to its steps-th item with the arrow key and chooses
    // it with Enter. Separators are stepped over by the menu itself.
    void ChooseMenuItem(int title, int steps) {
        const QRect client = X().ClientArea(mainWindow_);
        const std::vector<QRect> titles = MenuBarTitles(X().Shot(), client);
        ASSERT_GT(static_cast<int>(titles.size()), title) << "the menu bar shows " << titles.size() << " titles";
        Hands().Activate(mainWindow_);
        Hands().Click(titles[static_cast<std::size_t>(title)].center());
        // An open menu highlights its title.
        ASSERT_EQ(WaitForScreen([&](const QImage& shot) {
                      return CountPixels(shot, titles[static_cast<std::size_t>(title)], IsHighlight) > 20
                                 ? ""
                                 : "the menu did not open";
                  }),
                  "");
        for (int i = 0; i < steps; ++i) Hands().Key("Down");
        Hands().Key("Return");
    }

    // The titles of the main window's menu bar: runs of dark letters along
    // the top of its client area, apart by more than a letter's gap.
    static std::vector<QRect> MenuBarTitles(const QImage& shot, const QRect& client) {
        constexpr int kTop = 2, kHeight = 14, kGap = 8;
        std::vector<QRect> titles;
        int runStart = -1, lastInk = -1;
        for (int x = client.left(); x < client.left() + 250; ++x) {
            const bool ink = CountPixels(shot, QRect(x, client.top() + kTop, 1, kHeight), IsDark) > 0;
            if (!ink) continue;
            if (runStart >= 0 && x - lastInk > kGap) {
                titles.emplace_back(runStart - 4, client.top() + kTop, lastInk - runStart + 9, kHeight);
                runStart = -1;
            }
            if (runStart < 0) runStart = x;
            lastInk = x;
        }
        if (runStart >= 0) titles.emplace_back(runStart - 4, client.top() + kTop, lastInk - runStart + 9, kHeight);
        return titles;
    }

    static bool IsHighlight(QRgb colour) { return qBlue(colour) > qRed(colour) + 60; }

    // The part of the main window where the preview lies: right of the
    // entry list, between the header and the status bar.
    QRect PreviewArea() {
        const QRect client = X().ClientArea(mainWindow_);
        return QRect(client.left() + client.width() / 2 - 4, client.top() + 24, client.width() / 2 + 4,
                     client.height() - 46);
    }

    // Answers the message box or dialog of that title with a key, once it
    // is shown; the failure as text.
    std::string Answer(const std::string& title, const std::string& key) {
        const std::optional<ClientWindow> box = WaitForWindow(*zelkit_, title);
        if (!box) return "no window titled \"" + title + "\" appeared";
        Hands().Activate(box->id);
        Hands().Key(key);
        if (!WaitUntilGone(box->id)) return "the window titled \"" + title + "\" stayed after " + key;
        return {};
    }

    // Waits for the program to end; its status, or a text saying it did
    // not end.
    std::string ExitOfZelkit() {
        const std::optional<ExitStatus> status = zelkit_->Process().WaitForExit(kWindowBound);
        return status ? Describe(*status) : "Zelkit did not end";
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

}  // namespace realwindow
