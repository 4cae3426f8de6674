#include "ZelkitDriver.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "BookFiles.h"
#include "Poll.h"
#include "ScreenChecks.h"

namespace realwindow {

namespace fs = std::filesystem;

namespace {

// The group registration dialog as designed, in its client area: the
// group list, the contents list below it, and the button under both.
const QRect kGroupList{0, 24, 349, 145};
const QRect kContentsList{0, 192, 349, 145};
const QPoint kAddButton{96 + 80, 352 + 12};

// Where a click on a row of a list lands, from the list's left edge; and
// the height of a list's horizontal scroll bar, with room to spare.
constexpr int kTextLeft = 60;
constexpr int kScrollBar = 24;

}  // namespace

QImage OnWhite(const QImage& picture) {
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    return flat;
}

int DifferentPixels(const QImage& shot, QPoint at, const QImage& picture) {
    int different = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!Near(shot.pixel(at + QPoint(x, y)), picture.pixel(x, y), 8)) ++different;
    return different;
}

int StatusTextPixels(const QImage& shot, const QRect& client) {
    return CountPixels(shot, QRect(client.left() + 2, client.bottom() - 17, 300, 16), IsDark);
}

fs::path ZelkitDriver::CopyZelkit(const std::string& folderName) {
    if (programFolder_.empty())
        programFolder_ = desktop_.User().CopyProgramFolder(REALWINDOW_MAKER_DIR, {"Zelkit", "Plug-in"}, folderName);
    return programFolder_;
}

void ZelkitDriver::StartZelkit(bool firstRun) {
    CopyZelkit();
    zelkit_ = &desktop_.Start(programFolder_ / "Zelkit");
    const auto menu = desktop_.WaitForWindow(*zelkit_, kStartMenuTitle);
    ASSERT_TRUE(menu) << "no start menu titled \"" << kStartMenuTitle << "\" appeared within "
                      << Seconds(kWindowBound) << ". " << desktop_.DescribeWindows(*zelkit_);
    startMenu_ = menu->id;
    const auto main = desktop_.WaitForWindow(*zelkit_, kMainTitle);
    ASSERT_TRUE(main) << "no main window titled \"" << kMainTitle << "\" appeared within "
                      << Seconds(kWindowBound) << ". " << desktop_.DescribeWindows(*zelkit_);
    mainWindow_ = main->id;
    // Zelkit fits the main window and its frame into 640 x 480 once it
    // learns of the frame, which a busy machine tells it late; a case reads
    // the window's place and size after that.
    if (firstRun)
        PollUntil(
            [&] {
                const std::optional<FrameExtents> frame = desktop_.X().Frame(mainWindow_);
                const QRect client = desktop_.X().ClientArea(mainWindow_);
                return frame && client.width() + frame->left + frame->right == 640 &&
                       client.height() + frame->top + frame->bottom == 480;
            },
            kWindowBound);
    // Shown is not yet painted: the entry list's white, below the menu.
    ASSERT_EQ(desktop_.WaitForScreen([&](const QImage& shot) {
        const QPoint list = desktop_.X().ClientArea(mainWindow_).topLeft() + QPoint(20, 400);
        return IsWhite(shot.pixel(list)) ? "" : "the main window's entry list is not painted";
    }),
              "");
    // The menu centres itself once it knows its frame; a case reads its
    // place after that.
    SettledClientArea(startMenu_);
}

void ZelkitDriver::Choose(MenuChoice picture) {
    // The menu centres itself once shown: a click aimed before then misses.
    const QRect menu = SettledClientArea(startMenu_);
    const QImage image(QString::fromUtf8(REALWINDOW_MENU_PICTURES "/") + kMenuPictures[picture].file);
    desktop_.Hands().Click(menu.topLeft() + kMenuPictures[picture].at + QPoint(image.width() / 2, image.height() / 2));
    ASSERT_TRUE(desktop_.WaitUntilGone(startMenu_))
        << "the start menu stayed " << Seconds(kWindowBound) << " after a click on its picture. "
        << desktop_.DescribeScreen();
}

void ZelkitDriver::StartDragSource(const std::vector<fs::path>& files) {
    drag_.Start(files, [this] { return desktop_.X().ClientArea(mainWindow_); });
}

void ZelkitDriver::StartMakingALeftReadingBookWithTwoPicturesToDrag() {
    const fs::path first = desktop_.User().Write("library/scans/P001.JPG", FlatJpeg(200, 300, 0xD04040));
    const fs::path second = desktop_.User().Write("library/scans/P002.PNG", FlatPng(200, 300, 0x4060D0));
    ASSERT_NO_FATAL_FAILURE(StartZelkit());
    ASSERT_NO_FATAL_FAILURE(Choose(kLeftReadingBook));
    ASSERT_NO_FATAL_FAILURE(StartDragSource({first, second}));
}

void ZelkitDriver::DragOntoANewLeftReadingBook(const std::vector<fs::path>& pictures) {
    ASSERT_NO_FATAL_FAILURE(StartZelkit());
    ASSERT_NO_FATAL_FAILURE(Choose(kLeftReadingBook));
    ASSERT_NO_FATAL_FAILURE(StartDragSource(pictures));
    Drag(desktop_.X().ClientArea(mainWindow_).topLeft() + QPoint(100, 150));
    ASSERT_EQ(DropAnswer(), "dropped: copy");
}

bool ZelkitDriver::OverZelkit(QPoint screen) {
    for (const ClientWindow& client : desktop_.X().Clients())
        if (client.pid == zelkit_->Pid() && client.viewable && desktop_.X().ClientArea(client.id).contains(screen))
            return true;
    return false;
}

void ZelkitDriver::Drag(QPoint screen) {
    drag_.Drag(screen, [this](QPoint point) { return OverZelkit(point); });
}

std::string ZelkitDriver::DropAnswer() { return drag_.DropAnswer(); }

void ZelkitDriver::AnswerPageMode(QPoint button) {
    const std::optional<ClientWindow> dialog = desktop_.WaitForWindow(*zelkit_, kPageModeTitle);
    ASSERT_TRUE(dialog) << "no page-mode dialog within " << Seconds(kWindowBound) << " after the drop. "
                        << desktop_.DescribeScreen();
    desktop_.Hands().Click(SettledClientArea(dialog->id).topLeft() + button);
    ASSERT_TRUE(desktop_.WaitUntilGone(dialog->id))
        << "the page-mode dialog stayed " << Seconds(kWindowBound) << " after its button. " << desktop_.DescribeScreen();
}

void ZelkitDriver::ChooseMenuItem(int title, int steps) {
    const QRect client = desktop_.X().ClientArea(mainWindow_);
    // The menu bar is read once it is painted: a window just shown, or one
    // a dialog has just left, may not be yet.
    std::vector<QRect> titles;
    ASSERT_EQ(desktop_.WaitForScreen([&](const QImage& shot) {
        titles = MenuBarTitles(shot, client);
        return static_cast<int>(titles.size()) > title
                   ? ""
                   : "the menu bar shows " + std::to_string(titles.size()) + " titles";
    }),
              "");
    desktop_.Hands().Activate(mainWindow_);
    desktop_.Hands().Click(titles[static_cast<std::size_t>(title)].center());
    // An open menu highlights its title.
    ASSERT_EQ(desktop_.WaitForScreen([&](const QImage& shot) {
        return CountPixels(shot, titles[static_cast<std::size_t>(title)], IsHighlight) > 20 ? ""
                                                                                            : "the menu did not open";
    }),
              "");
    for (int i = 0; i < steps; ++i) desktop_.Hands().Key("Down");
    desktop_.Hands().Key("Return");
}

void ZelkitDriver::OpenTheSaveDialog() {
    ASSERT_NO_FATAL_FAILURE(ChooseMenuItem(kFileMenu, kSaveAsItem));
    const std::optional<ClientWindow> dialog = desktop_.WaitForOtherWindow(*zelkit_, {mainWindow_});
    ASSERT_TRUE(dialog) << "no save dialog within " << Seconds(kWindowBound) << " after 名前を付けて保存. "
                        << desktop_.DescribeScreen();
    saveDialog_ = dialog->id;
    desktop_.Hands().Activate(saveDialog_);
}

void ZelkitDriver::ConfirmTheSaveDialog() {
    desktop_.Hands().Key("Return");
    ASSERT_TRUE(desktop_.WaitUntilGone(saveDialog_))
        << "the save dialog stayed " << Seconds(kWindowBound) << " after Enter. " << desktop_.DescribeScreen();
}

void ZelkitDriver::SaveAsThroughTheDialog(const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(OpenTheSaveDialog());
    desktop_.Hands().Key("ctrl+a");
    desktop_.Hands().Type(name);
    ASSERT_NO_FATAL_FAILURE(ConfirmTheSaveDialog());
}

void ZelkitDriver::WaitForGroupRegistration() {
    const std::optional<ClientWindow> dialog = desktop_.WaitForWindow(*zelkit_, kGroupRegistrationTitle);
    ASSERT_TRUE(dialog) << "no group registration dialog within " << Seconds(kWindowBound) << ". "
                        << desktop_.DescribeScreen();
    groupDialog_ = dialog->id;
    SettledClientArea(groupDialog_);
}

// A line of the screen belongs to the highlight when most of the list's
// width shows it; the letters on it take only a part.
std::vector<int> ZelkitDriver::HighlightedGroupLines(const QImage& shot) {
    const QRect list = kGroupList.translated(desktop_.X().ClientArea(groupDialog_).topLeft());
    std::vector<int> lines;
    for (int y = list.top(); y <= list.bottom(); ++y)
        if (CountPixels(shot, QRect(list.left(), y, list.width(), 1), IsHighlight) > list.width() / 3)
            lines.push_back(y);
    return lines;
}

std::string ZelkitDriver::ChooseGroup(int row) {
    // The dialog shows with its first group current: its highlight gives
    // the height of a row.
    std::vector<int> first;
    std::string problem = desktop_.WaitForScreen([&](const QImage& shot) -> std::string {
        first = HighlightedGroupLines(shot);
        return first.empty() ? "the group list highlights no row" : "";
    });
    if (!problem.empty()) return problem;
    const int top = first.front(), height = static_cast<int>(first.size());
    desktop_.Hands().Click({desktop_.X().ClientArea(groupDialog_).left() + kTextLeft, top + height * row + height / 2});
    return desktop_.WaitForScreen([&](const QImage& shot) -> std::string {
        const std::vector<int> lit = HighlightedGroupLines(shot);
        if (lit.empty()) return "the group list highlights no row";
        if (lit.front() != top + height * row)
            return "the highlight is at line " + std::to_string(lit.front()) + ", not at row " + std::to_string(row);
        return {};
    });
}

// Lines of text are runs of screen lines with dark letters on them; the
// bottom of the list is left out, where a scroll bar comes for long lines.
int ZelkitDriver::ContentsLines(const QImage& shot) {
    const QRect list =
        kContentsList.translated(desktop_.X().ClientArea(groupDialog_).topLeft()).adjusted(2, 2, -2, -kScrollBar);
    int lines = 0;
    bool inLine = false;
    for (int y = list.top(); y <= list.bottom(); ++y) {
        const bool ink = CountPixels(shot, QRect(list.left(), y, list.width(), 1), IsDark) > 0;
        if (ink && !inLine) ++lines;
        inLine = ink;
    }
    return lines;
}

void ZelkitDriver::AddToTheChosenGroup() {
    desktop_.Hands().Click(desktop_.X().ClientArea(groupDialog_).topLeft() + kAddButton);
    ASSERT_TRUE(desktop_.WaitUntilGone(groupDialog_))
        << "the group registration stayed " << Seconds(kWindowBound) << " after its button. "
        << desktop_.DescribeScreen();
}

std::string ZelkitDriver::Answer(const std::string& title, const std::string& key) {
    const std::optional<ClientWindow> box = desktop_.WaitForWindow(*zelkit_, title);
    if (!box)
        return "no window titled \"" + title + "\" appeared within " + Seconds(kWindowBound) + ". " +
               desktop_.DescribeScreen();
    desktop_.Hands().Activate(box->id);
    desktop_.Hands().Key(key);
    if (!desktop_.WaitUntilGone(box->id))
        return "the window titled \"" + title + "\" stayed " + Seconds(kWindowBound) + " after " + key + ". " +
               desktop_.DescribeScreen();
    return {};
}

std::string ZelkitDriver::ExitOfZelkit() {
    const std::optional<ExitStatus> status = zelkit_->Process().WaitForExit(kWindowBound);
    return status ? Describe(*status)
                  : "Zelkit did not end within " + Seconds(kWindowBound) + ". " + desktop_.DescribeScreen();
}

int ZelkitDriver::OuterHeight(WindowId window) {
    const std::optional<FrameExtents> frame = desktop_.X().Frame(window);
    return desktop_.X().ClientArea(window).height() + (frame ? frame->top + frame->bottom : 0);
}

// Zelkit places a window again once it learns of its frame, which on a
// busy machine can come well after the window manager has framed it: the
// place must hold for a while, not merely between two looks.
QRect ZelkitDriver::SettledClientArea(WindowId window) {
    constexpr int kLooksAlike = 4;
    QRect last;
    int alike = 0;
    PollUntil(
        [&] {
            const QRect now = desktop_.X().ClientArea(window);
            const bool painted = !now.isEmpty() && desktop_.X().Frame(window) &&
                                 desktop_.X().Shot().pixel(now.center()) != qRgb(0, 0, 0);
            alike = now == last && painted ? alike + 1 : 0;
            last = now;
            return alike + 1 >= kLooksAlike;
        },
        kWindowBound, Bound(200));
    return last;
}

QRect ZelkitDriver::PreviewArea() {
    const QRect client = desktop_.X().ClientArea(mainWindow_);
    return QRect(client.left() + client.width() / 2 - 4, client.top() + 24, client.width() / 2 + 4,
                 client.height() - 46);
}

std::vector<QRect> ZelkitDriver::MenuBarTitles(const QImage& shot, const QRect& client) {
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

}  // namespace realwindow
