// The main window's layout rules, its menus, and where dropped files
// arrive.

#include <QCoreApplication>
#include <QMenuBar>
#include <QScreen>
#include <QMimeData>
#include <QUrl>

#include "MakerFixture.h"
#include "maker/form/Form3.h"
#include "maker/widgets/ScreenPlacement.h"
#include "core/text/Cp932.h"

namespace zelkit::testing {
namespace {

using MainWindow = MakerFixture;

TEST_F(MainWindow, StartsWithTheHeaderHalvedAtTheDesignedWidth) {
    EXPECT_EQ(form1.windowTitle(), QStringLiteral("Zelkit ver 2.2"));
    // Half of the designed width of 640.
    EXPECT_EQ(form1.HeaderControl1->SectionWidth(0), 320);
    EXPECT_EQ(form1.HeaderControl1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("path"));
    EXPECT_EQ(form1.HeaderControl1->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("CG"));
    EXPECT_FALSE(form1.HeaderControl1->sectionsMovable());
    EXPECT_TRUE(form1.acceptDrops());
    EXPECT_EQ(form1.ListBox1->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_FALSE(form1.Entries.Modified());
    EXPECT_EQ(form1.BookKind(), 0);
}

// Sizes the window, then lets the header's first section be dragged.
struct GeometryCase {
    QSize client;
    int section0;
};

// The last two cases put the divider near the left and the right edge of the same 300-pixel
// window, where one of the panes is almost gone.
const std::vector<GeometryCase> kGeometryCases = {
    {{640, 440}, 320}, {{900, 600}, 200}, {{500, 300}, 460}, {{300, 200}, 20}, {{300, 200}, 295},
};

// Section 1 runs one pixel past the client area, and the preview under it
// meets the client area's right edge, whatever frame the desktop draws.
void ExpectPreviewFollowsSection1(const TForm1& form, const char* when) {
    // Widths are read from the form rather than from the case, so the same check serves after a
    // resize, after a drag and at the start.
    const int section0 = form.HeaderControl1->SectionWidth(0);
    const int clientWidth = form.centralWidget()->width();
    EXPECT_EQ(form.ScrollBox1->x(), section0) << when;
    // A client width of 300 with section 0 at 295 gives section 1 a width of 6. A section 0 wider
    // than the client area would give a negative number, hence the floor of zero.
    EXPECT_EQ(form.HeaderControl1->SectionWidth(1), std::max(0, clientWidth + 1 - section0)) << when;
    if (section0 < clientWidth) {
        // QRect::right() is the last pixel inside, x + width - 1, so one is added to get the edge.
        EXPECT_EQ(form.ScrollBox1->geometry().right() + 1, clientWidth) << when;
    }
}

TEST_F(MainWindow, ResizingKeepsTheListAndPreviewUnderTheirSections) {
    form1.show();
    for (const GeometryCase& c : kGeometryCases) {
        form1.HeaderControl1->SetSectionWidth(0, c.section0);
        form1.resize(c.client);
        // Called outright because two cases in a row have the same size, for which resize() brings
        // no resize event, yet the new section width still has to be laid out.
        form1.FormResize();
        const int statusTop = form1.StatusBar1->y();
        // The bar's top is measured up from the bottom: a central area 400 pixels high puts it at
        // 381, and both panes are then 366 high.
        EXPECT_EQ(statusTop, form1.centralWidget()->height() - 19);
        EXPECT_EQ(form1.ListBox1->height(), statusTop - 15);
        EXPECT_EQ(form1.ScrollBox1->height(), statusTop - 15);
        // One pixel short of the section after a resize, but two after a drag, as the next test
        // expects: 320 gives 319 here and 318 there.
        EXPECT_EQ(form1.ListBox1->width(), c.section0 - 1);
        ExpectPreviewFollowsSection1(form1, "on resize");
    }
}

TEST_F(MainWindow, DraggingTheDividerSizesTheListTwoPixelsShort) {
    form1.show();
    form1.resize(800, 500);
    for (int section0 : {100, 333, 600}) {
        // A width set as a drag would set it, not through the layout rules.
        form1.HeaderControl1->resizeSection(0, section0);
        // A section of 333 gives a list 331 wide. The preview keeps to the same rule as on a
        // resize.
        EXPECT_EQ(form1.ListBox1->width(), section0 - 2);
        ExpectPreviewFollowsSection1(form1, "on a drag");
    }
}

TEST_F(MainWindow, IsSixHundredFortyByFourHundredEightyOutsideAndCentredOnTheScreen) {
    form1.show();
    // frameGeometry() takes in the title bar and borders only once the window system has reported
    // them, so measuring the outside size sooner could give the client size instead.
    ASSERT_TRUE(FrameKnown(form1));
    EXPECT_EQ(form1.frameGeometry().size(), QSize(640, 480));
    const QRect screen = form1.screen()->geometry();
    // The centre of a QRect is rounded to whole pixels, so a difference of one is allowed, counted
    // over both directions together.
    EXPECT_LE((form1.frameGeometry().center() - screen.center()).manhattanLength(), 1);
    ExpectPreviewFollowsSection1(form1, "at start");
}

// Both are centred on the screen, wherever the main window stands.
TEST_F(MainWindow, TheStartMenuAndThePageModeDialogAreCentredOnTheScreen) {
    form1.show();
    // With the main window in the corner, a dialog centred on its owner instead of the screen
    // would fail the check.
    form1.move(0, 0);
    // This local form3 hides the fixture's member of the same name; form2 is still the fixture's.
    TForm3 form3(&form1);
    for (QWidget* dialog : std::vector<QWidget*>{&form2, &form3}) {
        dialog->show();
        const QRect screen = dialog->screen()->geometry();
        EXPECT_LE((dialog->frameGeometry().center() - screen.center()).manhattanLength(), 1)
            << dialog->windowTitle().toStdString();
        dialog->hide();
    }
}

// Some window managers draw minimise and maximise buttons on every frame;
// neither dialog takes either state, and a minimised owner comes back.
TEST_F(MainWindow, TheStartMenuAndThePageModeDialogStayNormal) {
    form1.show();
    TForm3 form3(&form1);
    for (QWidget* dialog : std::vector<QWidget*>{&form2, &form3}) {
        EXPECT_FALSE(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        dialog->show();
        for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
            // The owner is minimised along with the dialog in the first round and put back to
            // normal for the second, so the maximise case starts from a normal owner.
            form1.setWindowState(state == Qt::WindowMinimized ? Qt::WindowMinimized : Qt::WindowNoState);
            dialog->setWindowState(state);
            // State changes are answered through events, so these have to run before the states
            // are read.
            QCoreApplication::processEvents();
            EXPECT_EQ(dialog->windowState(), Qt::WindowNoState) << dialog->windowTitle().toStdString();
            EXPECT_FALSE(form1.isMinimized());
            EXPECT_TRUE(dialog->isVisible());
        }
        dialog->hide();
    }
}

// Separators are written as "-", so one comparison covers the captions, their order and their
// grouping.
std::vector<QString> Captions(const QList<QAction*>& actions) {
    std::vector<QString> captions;
    for (const QAction* action : actions)
        captions.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

TEST_F(MainWindow, MenusCarryTheirCaptions) {
    const QList<QAction*> bar = form1.MainMenu1->actions();
    EXPECT_EQ(Captions(bar),
              (std::vector<QString>{QStringLiteral("ファイル"), QStringLiteral("編集"), QStringLiteral("画像サイズ"),
                                    QStringLiteral("▲"), QStringLiteral("▼")}));
    // Stops the test when the count is wrong, since the entries are then reached by index.
    ASSERT_EQ(bar.size(), 5);
    EXPECT_EQ(Captions(bar[0]->menu()->actions()),
              (std::vector<QString>{QStringLiteral("新規作成"), QStringLiteral("-"), QStringLiteral("上書き保存"),
                                    QStringLiteral("名前を付けて保存"), QStringLiteral("-"), QStringLiteral("終了")}));
    // Nothing to undo or redo yet.
    EXPECT_EQ(Captions(bar[1]->menu()->actions()),
              (std::vector<QString>{QStringLiteral("元に戻す"), QStringLiteral("やり直し")}));
    // The spaces are ideographic.
    const QString space(QChar(0x3000));
    EXPECT_EQ(Captions(bar[2]->menu()->actions()),
              (std::vector<QString>{"nomal", "×" + space + "1", "×" + space + "2", "×" + space + "4", "×" + space + "6",
                                    "1" + space + "/" + space + "2", "1" + space + "/" + space + "4",
                                    "1" + space + "/" + space + "6", QStringLiteral("-"),
                                    QStringLiteral("見開きで表示")}));
    // The two triangles are plain actions on the bar, with no menu below them.
    EXPECT_EQ(bar[3]->menu(), nullptr);
    EXPECT_EQ(bar[4]->menu(), nullptr);
    EXPECT_EQ(Captions(form1.PopupMenu1->actions()),
              (std::vector<QString>{QStringLiteral("-"), QStringLiteral("リストのパスを削除"),
                                    QStringLiteral("リンク先も削除(ゴミ箱へ入れる)")}));
}

TEST_F(MainWindow, RowsShowTheirCodePageTextButKeepTheirBytes) {
    // In code page 932 the second byte of 表 is 0x5C, the same as a backslash. Code that goes
    // through the row byte by byte would see one more path separator than there is.
    const std::string row = "0,0,8,8,e:\\" + folivo::testing::Sjis("表紙") + "\\p001.jpg";
    AddRows({row});
    // The entry must keep the very bytes it was given; only the text the list's model hands out
    // for display is decoded.
    EXPECT_EQ(form1.Entries.Row(0), row);
    EXPECT_EQ(form1.ListBox1->model()->index(0, 0).data().toString(), QStringLiteral("0,0,8,8,e:\\表紙\\p001.jpg"));
}

}  // namespace
}  // namespace zelkit::testing
