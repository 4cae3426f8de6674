// The thumbnail index and the reading menu in a real window: Space and a
// click on a pair of thumbnails, a right click and the menu's items.

#include "BookFiles.h"
#include "FolivoFixture.h"
#include "ScreenChecks.h"

namespace realwindow {
namespace {

namespace fs = std::filesystem;

constexpr int kTolerance = 24;

// Six flat pages, far apart from each other and from black, red and white.
constexpr QRgb kPages[] = {0x4060D0, 0x40A040, 0xC040C0, 0x40C0C0, 0xE08030, 0x8060C0};
constexpr int kPageCount = 6;

// The middle of thumbnail cell (m, n) of the 640 × 480 picture.
QPoint Cell(int m, int n) { return {2 + 106 * m + 53, 96 * n + 48}; }

class FolivoIndexMenuTest : public FolivoTest {
protected:
    // A right-reading book of six 320 × 480 pages.
    fs::path WriteBook() {
        std::vector<std::string> lines;
        for (int i = 0; i < kPageCount; ++i) {
            const std::string name = "p" + std::to_string(i) + ".png";
            User().Write("library/index/" + name, FlatPng(320, 480, kPages[i]));
            lines.push_back("0,0,320,480,d:\\index\\" + name);
        }
        return User().Write("library/books/six.folvR", BookFileBytes(lines));
    }

    void OpenBook() {
        ASSERT_NO_FATAL_FAILURE(StartFolivo());
        ASSERT_EQ(WaitForTitleScreen(X().ClientArea(window_), {640, 480}), "");
        ASSERT_EQ(OpenThroughDialog(WriteBook()), "");
        Hands().Activate(window_);
        ASSERT_EQ(WaitForSpread(kPages[0], kPages[1]), "") << "first spread";
    }

    QPoint OnScreen(QPoint picturePoint) { return Display().ToScreen(picturePoint); }
};

TEST_F(FolivoIndexMenuTest, SpaceOpensTheIndexAndAClickOnAPairShowsThatPair) {
    ASSERT_NO_FATAL_FAILURE(OpenBook());
    // The pointer rests over no pair while the index opens.
    Hands().MoveTo(OnScreen({320, 479}));
    Hands().Key("space");
    const ViewerDisplay display = Display();
    EXPECT_EQ(WaitForScreen([&](const QImage& shot) {
                  std::vector<Probe> probes;
                  for (int i = 0; i < kPageCount; ++i)
                      probes.push_back({display.ToScreen(Cell(i, 0)), kPages[i], "thumbnail " + std::to_string(i)});
                  probes.push_back({display.ToScreen(Cell(0, 1)), qRgb(0, 0, 0), "the cell after the last page"});
                  probes.push_back({display.ToScreen({1, 240}), qRgb(0, 0, 0), "black left of the grid"});
                  return CheckProbes(shot, probes, kTolerance);
              }),
              "")
        << "the index";

    // Over the pair (2, 3): a red frame round both thumbnails.
    Hands().MoveTo(OnScreen(Cell(2, 0)));
    EXPECT_EQ(WaitForScreen([&](const QImage& shot) {
                  return CheckProbes(shot,
                                     {{display.ToScreen({2 + 212 + 2, 2}), qRgb(255, 0, 0), "the frame's corner"},
                                      {display.ToScreen({2 + 212 + 209, 93}), qRgb(255, 0, 0), "the frame's corner"},
                                      {display.ToScreen(Cell(2, 0)), kPages[2], "thumbnail 2 inset"},
                                      {display.ToScreen(Cell(3, 0)), kPages[3], "thumbnail 3 inset"}},
                                     kTolerance);
              }),
              "")
        << "the pair under the pointer";

    Hands().Click(OnScreen(Cell(2, 0)));
    EXPECT_EQ(WaitForSpread(kPages[2], kPages[3]), "") << "after the click";
}

TEST_F(FolivoIndexMenuTest, ARightClickOpensTheMenuAndTitleBringsBackTheTitleScreen) {
    ASSERT_NO_FATAL_FAILURE(OpenBook());
    const QPoint corner{100, 80};
    Hands().Click(OnScreen(corner), 3);
    const ViewerDisplay display = Display();
    // The panel over the left page; the rest of the page as it was.
    const QRect panel = display.ToScreen(QRect(corner, QSize(203, 184)));
    EXPECT_EQ(WaitForScreen([&](const QImage& shot) {
                  const int covered = CountPixels(shot, panel, [](QRgb p) { return !Near(p, kPages[0], kTolerance); });
                  if (covered < panel.width() * panel.height() * 9 / 10)
                      return std::to_string(covered) + " pixels of the panel's area differ from the page";
                  return CheckProbes(shot,
                                     {{display.ToScreen({40, 400}), kPages[0], "the left page below the panel"},
                                      {display.ToScreen({480, 240}), kPages[1], "the right page"}},
                                     kTolerance);
              }),
              "")
        << "the menu";

    // Row 2 is タイトル.
    Hands().Click(OnScreen(corner + QPoint(102, 34 * 2 + 49)));
    EXPECT_EQ(WaitForTitleScreen(X().ClientArea(window_), {640, 480}), "") << "after タイトル";
}

}  // namespace
}  // namespace realwindow
