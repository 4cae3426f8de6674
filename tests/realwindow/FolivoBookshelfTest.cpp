// The bookshelf as a new user first meets it: the demo group that the
// build puts beside Folivo is found, its books show their covers under the
// pointer, and a click reads the book.

#include "FolivoFixture.h"
#include "ScreenChecks.h"

namespace realwindow {
namespace {

class FolivoBookshelfTest : public FolivoTest {};

TEST_F(FolivoBookshelfTest, ARightClickOpensTheShelfTheDemoBooksShowTheirCoversAndAClickReadsOne) {
    ASSERT_NO_FATAL_FAILURE(StartFolivo());
    ASSERT_EQ(WaitForTitleScreen(X().ClientArea(window_), {640, 480}), "");

    Hands().Click(At(0, 0), 3);
    // Open: the white page around two black fields, the demo group listed
    // and selected, its two books listed, the first selected.
    ASSERT_EQ(WaitForScreen([&](const QImage& shot) -> std::string {
                  std::string wrong = CheckProbes(shot,
                                                  {{At(-310, 0), qRgb(255, 255, 255), "the white page area"},
                                                   {At(-40, -100), qRgb(0, 0, 0), "the group list's field"},
                                                   {At(280, 150), qRgb(0, 0, 0), "the book list's field"}},
                                                  40);
                  if (!wrong.empty()) return wrong;
                  if (CountPixels(shot, Area(-260, -200, -60, -185), IsYellow) < 10) return "no selected group";
                  if (CountPixels(shot, Area(40, -200, 270, -185), IsYellow) < 10) return "no selected first book";
                  if (CountPixels(shot, Area(40, -180, 270, -165), IsLight) < 10) return "no second book";
                  return {};
              }),
              "");

    // The pointer over the second book shows its covers.
    Hands().MoveTo(At(120, -172));
    const int coverArea = 130 * 205;
    ASSERT_EQ(WaitForScreen([&](const QImage& shot) -> std::string {
                  if (CountPixels(shot, Area(40, -180, 270, -165), IsYellow) < 10) return "the second book is not lit";
                  for (const QRect& box : {Area(-290, 5, -160, 210), Area(-160, 5, -30, 210)})
                      if (CountPixels(shot, box, IsLight) < coverArea / 2) return "a cover box is mostly dark";
                  return {};
              }),
              "");

    // A click closes the shelf and reads the book: its pages fill both
    // halves where the title screen and the shelf are black.
    Hands().Click(At(120, -172));
    ASSERT_EQ(WaitForScreen([&](const QImage& shot) -> std::string {
                  const QRect left = Area(-280, -180, -180, -40), right = Area(180, -180, 280, -40);
                  const int area = 100 * 140;
                  if (CountPixels(shot, left, IsLight) < area * 4 / 5) return "the left page is not shown";
                  if (CountPixels(shot, right, IsLight) < area * 4 / 5) return "the right page is not shown";
                  return {};
              }),
              "");
    ExpectEscapeEndsWithStatusZero();
}

}  // namespace
}  // namespace realwindow
