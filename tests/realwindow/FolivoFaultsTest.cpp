// What a user met in Folivo's window and now does not: a reading menu with
// rows off the screen, a shelf that needed two right clicks to open again,
// long titles running under the shelf's arrows, and a tap of Down that
// scrolled the index two rows.

#include <thread>

#include "BookFiles.h"
#include "FolivoFixture.h"
#include "ScreenChecks.h"

namespace realwindow {
namespace {

namespace fs = std::filesystem;

constexpr int kTolerance = 24;
constexpr QRgb kLeftPage = 0x40A040, kRightPage = 0x4060D0;
constexpr QSize kPanel{203, 184};
constexpr QSize kPicture{640, 480};

class FolivoFaultsTest : public FolivoTest {
protected:
    // A right-reading book of flat pages as large as their halves, one
    // colour each.
    fs::path WriteBook(const std::string& name, const std::vector<QRgb>& colours) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const std::string page = "p" + std::to_string(i) + ".png";
            User().Write("library/" + name + "/" + page, FlatPng(320, 480, colours[i]));
            lines.push_back("0,0,320,480,d:\\" + name + "\\" + page);
        }
        return User().Write("library/books/" + name + ".folvR", BookFileBytes(lines));
    }

    // Starts Folivo, in its window or full screen at 640 × 480, and opens a
    // two-page book through LOAD.
    void OpenTwoPageBook(bool fullScreen) {
        ASSERT_NO_FATAL_FAILURE(StartFolivo());
        ASSERT_EQ(WaitForTitleScreen(X().ClientArea(window_), kPicture), "");
        if (fullScreen) {
            Hands().Click(CaptionPoint(Display(), TitleCaption::Window640));
            ASSERT_EQ(WaitForTitleScreen(WholeScreen(), kPicture), "") << "full screen";
        }
        ASSERT_EQ(OpenThroughDialog(WriteBook("two", {kLeftPage, kRightPage})), "");
        Hands().Activate(window_);
        ASSERT_EQ(WaitForSpread(kLeftPage, kRightPage), "") << "the book";
    }

    // Empty when the whole menu panel, every row of it, stands with its
    // corner at `corner` of the picture over the book's pages.
    std::string WaitForWholePanel(QPoint corner) {
        const ViewerDisplay display = Display();
        const auto covered = [&](const QImage& shot, const QRect& area) {
            const QRect onScreen = display.ToScreen(area);
            const int drawn = CountPixels(shot, onScreen, [](QRgb p) {
                return !Near(p, kLeftPage, kTolerance) && !Near(p, kRightPage, kTolerance);
            });
            return drawn * 10 >= onScreen.width() * onScreen.height() * 9;
        };
        return WaitForScreen([&](const QImage& shot) -> std::string {
            if (!covered(shot, QRect(corner, kPanel)))
                return "the panel is not all drawn with its corner at " + Text(corner);
            for (int row = 0; row < 4; ++row) {
                const QRect box(corner + QPoint(33, 34 * row + 32), QSize(138, 35));
                if (!covered(shot, box)) return "row " + std::to_string(row) + " of the panel is not drawn";
            }
            // Just outside the panel the page shows.
            const QPoint left = corner + QPoint(-3, kPanel.height() / 2), above = corner + QPoint(kPanel.width() / 2, -3);
            const auto page = [](QPoint p) { return p.x() < kPicture.width() / 2 ? kLeftPage : kRightPage; };
            std::vector<Probe> probes;
            if (left.x() >= 0) probes.push_back({display.ToScreen(left), page(left), "the page left of the panel"});
            if (above.y() >= 0) probes.push_back({display.ToScreen(above), page(above), "the page above the panel"});
            return CheckProbes(shot, probes, kTolerance);
        });
    }

    // Right-clicks at a point of the picture and checks the panel that
    // opens there; a left click away from it closes it again.
    void MenuAt(QPoint click, QPoint corner) {
        SCOPED_TRACE("right click at " + Text(click));
        Hands().Click(Display().ToScreen(click), 3);
        ASSERT_EQ(WaitForWholePanel(corner), "");
    }
    void CloseMenu() {
        // A press away from the panel closes it.
        Hands().Click(Display().ToScreen({600, 20}));
        ASSERT_EQ(WaitForSpread(kLeftPage, kRightPage), "") << "after closing the menu";
    }
};

// The panel stays at the click where its taller option page fits and moves
// in just far enough where it does not; every row acts where it is drawn,
// "終了" too.
TEST_F(FolivoFaultsTest, TheReadingMenuIsWholeOnTheWindowWhereverTheRightClickIs) {
    ASSERT_NO_FATAL_FAILURE(OpenTwoPageBook(false));
    ASSERT_NO_FATAL_FAILURE(MenuAt({100, 320}, {100, 262}));
    KeepStage("menu low on the left");
    ASSERT_NO_FATAL_FAILURE(CloseMenu());

    ASSERT_NO_FATAL_FAILURE(MenuAt({560, 420}, {437, 262}));
    KeepStage("menu at the bottom right");
    // "終了", the last row, where it is drawn.
    Hands().Click(Display().ToScreen({437 + 102, 262 + 34 * 3 + 49}));
    const std::optional<ExitStatus> status = folivo_->Process().WaitForExit(kWindowBound);
    ASSERT_TRUE(status) << "Folivo is still running after 終了";
    EXPECT_TRUE(status->exited && status->code == 0) << Describe(*status);
}

// Full screen cut the panel at the screen's edge.
TEST_F(FolivoFaultsTest, TheReadingMenuIsWholeInFullScreenAtTheBottomRightCorner) {
    ASSERT_NO_FATAL_FAILURE(OpenTwoPageBook(true));
    ASSERT_NO_FATAL_FAILURE(MenuAt({630, 470}, {437, 262}));
    KeepStage("full-screen menu at the bottom right");
    ASSERT_NO_FATAL_FAILURE(CloseMenu());
    ExpectEscapeEndsWithStatusZero();
}

// The open lists: the white page area around two black fields, and the
// selected group and book lit (the animation draws no text).
std::string ShelfProblems(const QImage& shot, FolivoDriver& folivo) {
    std::string wrong = CheckProbes(shot,
                                    {{folivo.At(-310, 0), qRgb(255, 255, 255), "the white page area"},
                                     {folivo.At(-40, -100), qRgb(0, 0, 0), "the group list's field"},
                                     {folivo.At(280, 150), qRgb(0, 0, 0), "the book list's field"}},
                                    40);
    if (!wrong.empty()) return wrong;
    if (CountPixels(shot, folivo.Area(-260, -200, -60, -185), IsYellow) < 10) return "no selected group";
    if (CountPixels(shot, folivo.Area(40, -200, 270, -185), IsYellow) < 10) return "no selected book";
    return {};
}

TEST_F(FolivoFaultsTest, OneQuickRightClickOpensTheShelfAgainAfterItClosed) {
    ASSERT_NO_FATAL_FAILURE(StartFolivo());
    ASSERT_EQ(WaitForTitleScreen(X().ClientArea(window_), {640, 480}), "");
    for (int visit = 1; visit <= 3; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        Hands().Click(At(0, 0), 3);
        ASSERT_EQ(WaitForScreen([&](const QImage& shot) { return ShelfProblems(shot, *this); }), "")
            << "one right click on the title screen";
        // A right click on the book list's empty field closes it.
        Hands().Click(At(150, 150), 3);
        ASSERT_EQ(WaitForTitleScreen(X().ClientArea(window_), {640, 480}), "") << "closing the shelf";
        // Well after the cover has come to rest, so the next click is one
        // on the title screen and not one during the slide back.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ExpectEscapeEndsWithStatusZero();
}

TEST_F(FolivoFaultsTest, LongTitlesOnTheShelfEndBeforeTheScrollArrows) {
    std::string longName;
    for (int i = 0; i < 6; ++i) longName += "とても長い題名の本";
    const std::vector<std::string> books = {"d:\\books\\" + longName + "一.folvR",
                                            "d:\\books\\" + longName + "二.folvR"};
    // Two such groups at the root of D:, listed before the demo group.
    User().Write("library/" + longName + "一.gpa", BookFileBytes(books));
    User().Write("library/" + longName + "二.gpa", BookFileBytes(books));
    ASSERT_NO_FATAL_FAILURE(StartFolivo());
    ASSERT_EQ(WaitForTitleScreen(X().ClientArea(window_), {640, 480}), "");
    Hands().MoveTo(At(0, 150));
    Hands().Click(At(0, 150), 3);
    // Row 1 of each list, clear of the arrows above: the text runs up to a
    // little before the arrows' column, and the field is black from there.
    const int top = -180, bottom = -165;
    ASSERT_EQ(WaitForScreen([&](const QImage& shot) -> std::string {
                  if (std::string wrong = ShelfProblems(shot, *this); !wrong.empty()) return wrong;
                  if (CountPixels(shot, Area(250, top, 282, bottom), IsLight) < 4) return "no book title up to the arrows";
                  if (CountPixels(shot, Area(-70, top, -38, bottom), IsLight) < 4) return "no group name up to the arrows";
                  if (const int n = CountPixels(shot, Area(282, top, 289, bottom), IsLight))
                      return std::to_string(n) + " pixels of a book title under the arrows' column";
                  if (const int n = CountPixels(shot, Area(-38, top, -30, bottom), IsLight))
                      return std::to_string(n) + " pixels of a group name under the arrows' column";
                  return {};
              }),
              "");
    KeepStage("long titles");
}

// Each page's colour names its row of the index: cell (0, 0) shows which
// row is at the top.
constexpr QRgb kRowColours[] = {0x4060D0, 0x40A040, 0xC040C0, 0x40C0C0, 0xE08030, 0x8060C0, 0xD0C040, 0x606060};

std::vector<QRgb> PagesByRow() {
    std::vector<QRgb> pages;
    for (QRgb colour : kRowColours)
        for (int i = 0; i < 6; ++i) pages.push_back(colour);
    return pages;
}

TEST_F(FolivoFaultsTest, ATapOfDownScrollsTheIndexOneRowAndHoldingItScrollsOn) {
    ASSERT_NO_FATAL_FAILURE(StartFolivo());
    ASSERT_EQ(WaitForTitleScreen(X().ClientArea(window_), {640, 480}), "");
    // 48 pages: the grid of 30 scrolls down three rows at most.
    ASSERT_EQ(OpenThroughDialog(WriteBook("rows", PagesByRow())), "");
    Hands().Activate(window_);
    ASSERT_EQ(WaitForSpread(kRowColours[0], kRowColours[0]), "") << "the book";
    Hands().MoveTo(Display().ToScreen({320, 479}));
    Hands().Key("space");
    const auto topRowIs = [&](int row) {
        const ViewerDisplay display = Display();
        return WaitForScreen([&, row](const QImage& shot) {
            return CheckProbes(shot,
                               {{display.ToScreen({2 + 53, 48}), kRowColours[row], "the first cell"},
                                {display.ToScreen({2 + 53, 96 * 4 + 48}), kRowColours[row + 4], "the last row"}},
                               kTolerance);
        });
    };
    ASSERT_EQ(topRowIs(0), "") << "the index";

    // A tap as a hand makes it: down for about a tenth of a second.
    ASSERT_NO_FATAL_FAILURE(HoldKey("Down", std::chrono::milliseconds(150)));
    ASSERT_EQ(topRowIs(1), "") << "after a tap of Down";
    // Given time for any further step, it has made none.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ASSERT_EQ(topRowIs(1), "") << "a while after a tap of Down";

    ASSERT_NO_FATAL_FAILURE(HoldKey("Down", std::chrono::milliseconds(1500)));
    EXPECT_EQ(topRowIs(3), "") << "after holding Down";
    ExpectEscapeEndsWithStatusZero();
}

}  // namespace
}  // namespace realwindow
