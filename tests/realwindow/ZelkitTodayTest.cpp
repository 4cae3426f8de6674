// Zelkit's comforts as a user meets them: pictures of mixed shapes made
// spreads by themselves, undo after a drop and after a removal, rows
// dragged into place, a long drop stopped, and the window's size and split
// kept for the next run.

#include "ZelkitFixture.h"

namespace realwindow {
namespace {

constexpr QRgb kColours[] = {0xD04040, 0x40A050, 0x4060D0};

constexpr int kRowHeight = 12;

class ZelkitTodayTest : public ZelkitTest {
protected:
    // Three 1200 x 900 scans in D:\scans\vol1.
    std::vector<fs::path> WriteScans() {
        std::vector<fs::path> scans;
        for (int i = 0; i < 3; ++i)
            scans.push_back(User().Write("library/scans/vol1/p" + std::to_string(i + 1) + ".jpg",
                                         FlatJpeg(1200, 900, kColours[i])));
        return scans;
    }

    // The entry list's part of the main window: left of the middle, below
    // the header, above the status bar.
    QRect ListArea() {
        const QRect client = X().ClientArea(mainWindow_);
        return QRect(client.left() + 4, client.top() + 30, client.width() / 2 - 20, client.height() - 60);
    }

    // Waits until the list shows that many rows; the failure as text.
    std::string WaitForRows(int rows) {
        return WaitForScreen([&](const QImage& shot) -> std::string {
            const int shown = TextRows(shot);
            return shown == rows ? "" : "the list shows " + std::to_string(shown) + " rows, not " + std::to_string(rows);
        });
    }

    // Rows are 12 pixels apart and their letters touch, so they are counted
    // by the height the letters (dark, or the selection's highlight) span,
    // at the rows' start, left of the header's centred title.
    int TextRows(const QImage& shot) {
        const QRect area = ListArea();
        const QRect starts(area.left(), area.top(), 56, area.height());
        int first = -1, last = -1;
        for (int y = starts.top(); y <= starts.bottom(); ++y) {
            const QRect line(starts.left(), y, starts.width(), 1);
            if (CountPixels(shot, line, [](QRgb c) { return IsDark(c) || IsHighlight(c); }) == 0) continue;
            if (first < 0) first = y;
            last = y;
        }
        return first < 0 ? 0 : (last - first + 1 + kRowHeight / 2) / kRowHeight;
    }

    // The selected row of the list: the lines most of whose width shows the
    // selection's colour, a blue, deep or pale as the style draws it.
    QRect SelectedRow(const QImage& shot) {
        const auto selection = [](QRgb c) { return !IsWhite(c) && !IsDark(c) && qBlue(c) > qRed(c) + 10; };
        const QRect area = ListArea();
        QRect row;
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (CountPixels(shot, QRect(area.left(), y, area.width(), 1), selection) > area.width() / 2)
                row |= QRect(area.left(), y, area.width(), 1);
        return row;
    }

    // Where the list's white ends, halfway down the window, from the
    // client area's left edge.
    static int ListEdge(const QImage& shot, const QRect& client) {
        const int y = client.top() + client.height() / 2;
        int x = client.left() + 8;
        while (x < client.right() && IsWhite(shot.pixel(x, y))) ++x;
        return x - client.left();
    }

    // The three scans dropped and taken as spreads, the list holding the
    // focus.
    void DropThreeSpreads() {
        ASSERT_NO_FATAL_FAILURE(DragOntoANewLeftReadingBook(WriteScans()));
        ASSERT_NO_FATAL_FAILURE(AnswerPageMode(kTwoPagesButton));
        ASSERT_EQ(WaitForRows(3), "");
    }

    void Keys(const std::string& keys) {
        Hands().Activate(mainWindow_);
        Hands().Key(keys);
    }

    // Saves through Save As under the name in D:\scans and declines the
    // group; the rows written.
    std::string SaveAndRead(const std::string& name) {
        SaveAsThroughTheDialog(name);
        if (const std::string answered = Answer("確認", "n"); !answered.empty()) return answered;
        const fs::path book = User().Library() / "scans" / (name + ".folvL");
        PollUntil([&] { return !User().Read(book).empty(); }, kWindowBound);
        return User().Read(book);
    }
};

const std::string kP1 = "600,0,1200,900,d:\\scans\\vol1\\p1.jpg\r\n";
const std::string kP2 = "600,0,1200,900,d:\\scans\\vol1\\p2.jpg\r\n";
const std::string kP3 = "600,0,1200,900,d:\\scans\\vol1\\p3.jpg\r\n";

TEST_F(ZelkitTodayTest, AutomaticModeMakesTheWidePictureASpreadAndTheTallOneAPage) {
    const fs::path wide = User().Write("library/scans/mixed/wide.jpg", FlatJpeg(1200, 900, kColours[0]));
    const fs::path tall = User().Write("library/scans/mixed/tall.jpg", FlatJpeg(600, 900, kColours[1]));
    ASSERT_NO_FATAL_FAILURE(DragOntoANewLeftReadingBook({wide, tall}));
    // "自動" is the default: Enter chooses it.
    ASSERT_EQ(Answer(kPageModeTitle, "Return"), "");
    ASSERT_EQ(WaitForRows(2), "");
    // (Not "mixed": the name of the scans' folder opens it.)
    EXPECT_EQ(SaveAndRead("automatic"),
              "600,0,1200,900,d:\\scans\\mixed\\wide.jpg\r\n0,0,600,900,d:\\scans\\mixed\\tall.jpg\r\n");
}

// Undone, the drop leaves an empty list that is not modified: Exit ends at
// once, asking nothing.
TEST_F(ZelkitTodayTest, UndoAfterADropEmptiesTheListAndExitAsksNothing) {
    ASSERT_NO_FATAL_FAILURE(DropThreeSpreads());
    Keys("ctrl+z");
    EXPECT_EQ(WaitForRows(0), "") << "after Ctrl+Z";
    ASSERT_NO_FATAL_FAILURE(ChooseMenuItem(kFileMenu, kExitItem));
    EXPECT_EQ(ExitOfZelkit(), "exit status 0");
}

TEST_F(ZelkitTodayTest, UndoAfterARemovalBringsTheRowBack) {
    ASSERT_NO_FATAL_FAILURE(DropThreeSpreads());
    Keys("Home");
    Hands().Key("Down");
    Hands().Key("Delete");
    ASSERT_EQ(Answer("確認", "y"), "");
    ASSERT_EQ(WaitForRows(2), "") << "after Delete";
    Keys("ctrl+z");
    ASSERT_EQ(WaitForRows(3), "") << "after Ctrl+Z";
    EXPECT_EQ(SaveAndRead("undone"), kP1 + kP2 + kP3);
}

TEST_F(ZelkitTodayTest, ARowDraggedBelowTheLastGoesToTheEnd) {
    ASSERT_NO_FATAL_FAILURE(DropThreeSpreads());
    Keys("Home");
    QRect first;
    ASSERT_EQ(WaitForScreen([&](const QImage& shot) -> std::string {
                  first = SelectedRow(shot);
                  return first.height() >= 8 ? "" : "no row is selected after Home";
              }),
              "");
    // Taken by its middle, let go on the lower half of the third row.
    const QPoint from(first.left() + 60, first.center().y());
    const QPoint to(from.x(), first.center().y() + kRowHeight * 2 + kRowHeight / 4);
    Hands().MoveTo(from);
    Hands().Press();
    Hands().Glide(from, to, 12);
    Hands().Release();
    EXPECT_EQ(SaveAndRead("dragged"), kP2 + kP3 + kP1);
}

// 20,000 pictures in a folder take a while (PNGs, each decoded whole by a
// plug-in to learn its size, so even a fast machine takes seconds): the
// progress shows, and Escape stops the drop with the list as it was, empty
// and unmodified.
TEST_F(ZelkitTodayTest, AStoppedLongDropLeavesTheListAsItWas) {
    const std::string picture = FlatPng(64, 48, kColours[2]);
    for (int i = 0; i < 20000; ++i) User().Write("library/many/p" + std::to_string(i) + ".png", picture);
    ASSERT_NO_FATAL_FAILURE(StartZelkit());
    ASSERT_NO_FATAL_FAILURE(Choose(kLeftReadingBook));
    ASSERT_NO_FATAL_FAILURE(StartDragSource({User().Library() / "many"}));
    Drag(X().ClientArea(mainWindow_).topLeft() + QPoint(100, 150));
    ASSERT_EQ(Answer(kPageModeTitle, "Return"), "");
    const std::optional<ClientWindow> progress = WaitForWindow(*zelkit_, "取り込み中");
    ASSERT_TRUE(progress) << "no progress shown. " << DescribeScreen();
    Hands().Activate(progress->id);
    Hands().Key("Escape");
    ASSERT_TRUE(WaitUntilGone(progress->id)) << "the progress stayed after Escape";
    EXPECT_EQ(WaitForRows(0), "");
    ASSERT_NO_FATAL_FAILURE(ChooseMenuItem(kFileMenu, kExitItem));
    EXPECT_EQ(ExitOfZelkit(), "exit status 0") << "Exit asked about a list the stopped drop left as it was";
}

// The first run opens at 640 x 480; the size and the split the user left
// come back on the next.
TEST_F(ZelkitTodayTest, TheNextRunKeepsTheSizeAndTheSplit) {
    ASSERT_NO_FATAL_FAILURE(StartZelkit());
    ASSERT_NO_FATAL_FAILURE(Choose(kLeftReadingBook));
    Hands().ResizeWindow(mainWindow_, {800, 560});
    ASSERT_TRUE(PollUntil([&] { return X().ClientArea(mainWindow_).size() == QSize(800, 560); }, kWindowBound))
        << "the window did not take 800 x 560. " << DescribeScreen();
    // The seam between the list and the preview, dragged 120 pixels left.
    const QRect client = SettledClientArea(mainWindow_);
    const int before = ListEdge(X().Shot(), client);
    const QPoint seam(client.left() + before + 2, client.top() + client.height() / 2);
    Hands().MoveTo(seam);
    Hands().Press();
    Hands().Glide(seam, seam - QPoint(120, 0), 8);
    Hands().Release();
    ASSERT_EQ(WaitForScreen([&](const QImage& shot) {
                  const int now = ListEdge(shot, client);
                  return std::abs(now - (before - 120)) <= 3 ? "" : "the list ends at " + std::to_string(now);
              }),
              "")
        << "it ended at " << before << " before the drag";
    ASSERT_NO_FATAL_FAILURE(ChooseMenuItem(kFileMenu, kExitItem));
    ASSERT_EQ(ExitOfZelkit(), "exit status 0");

    ASSERT_NO_FATAL_FAILURE(StartZelkit(false));
    EXPECT_TRUE(PollUntil([&] { return X().ClientArea(mainWindow_).size() == QSize(800, 560); }, kWindowBound))
        << "the next run opened at " << X().ClientArea(mainWindow_).width() << " x "
        << X().ClientArea(mainWindow_).height();
    ASSERT_NO_FATAL_FAILURE(Choose(kLeftReadingBook));
    const QRect again = SettledClientArea(mainWindow_);
    EXPECT_EQ(WaitForScreen([&](const QImage& shot) {
                  const int now = ListEdge(shot, again);
                  return std::abs(now - (before - 120)) <= 3 ? "" : "the list ends at " + std::to_string(now);
              }),
              "");
}

}  // namespace
}  // namespace realwindow
