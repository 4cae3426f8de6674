#include <gtest/gtest.h>

#include <climits>

#include "MenuFixture.h"

namespace folivo {
namespace {

using namespace testing;

TEST(ReadingMenu, TheMainPageLightsTheItemUnderThePointerOverTheBook) {
    for (TReadingDirection direction : {TReadingDirection::RightReading, TReadingDirection::LeftReading}) {
        SCOPED_TRACE(static_cast<int>(direction));
        BookFixture f;
        SmallBook(f, direction);
        const Panel p;
        f.machine.AtFrame(1, Input::Move(p.RowX(), p.RowY(2)));
        // A press outside closes the menu; it is held on past its end.
        f.machine.AtFrame(2, Input::Move(10, 10));
        f.machine.AtFrame(2, Input::Down(MouseButton::Left, 10, 10));
        FrameLog<MenuView> log = Log(f);
        const TMenuAction action = RunMenu(f).Action;
        // The pass that closes the menu presents nothing.
        ASSERT_EQ(log.size(), 2u);

        const Surface& frame = log[1].picture;
        const TForm1& form = f.form;
        const PixelRect labels[] = {sheet::kLabelIndex, sheet::kLabelOptions, sheet::kLabelTitle, sheet::kLabelQuit};
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(ShowsItem(form, frame, p, i, i == 2, labels[i])) << i;
        EXPECT_FALSE(ShowsItem(form, log[0].picture, p, 2, true, labels[2]));
        EXPECT_TRUE(ShowsItem(form, log[0].picture, p, 2, false, labels[2]));
        // The mark points the way the book reads.
        const PixelRect mark = direction == TReadingDirection::LeftReading ? sheet::kArrowLeft : sheet::kArrowRight;
        EXPECT_TRUE(Shows(form, frame, {{mark, p.Mark()}}, p.Mark()));
        // The panel over the book: the book still shows round it, and in
        // the panel's white corner.
        EXPECT_TRUE(Shows(form, frame, {{sheet::kMenuPanel, {kA, kB, kA + 203, kB + 184}}}, {kA, kB, kA + 33, kB + 5}));
        EXPECT_NE(frame.At(kA + 40, kB + 28), kGround);
        EXPECT_EQ(frame.At(kA + 203, kB + 100), kGround);
        EXPECT_EQ(frame.At(kA + 100, kB + 184), kGround);
        // No speed on the main page.
        EXPECT_TRUE(Shows(form, frame, {{sheet::kMenuPanel, {kA, kB, kA + 203, kB + 184}}},
                          {kA + 173, kB + 7, kA + 200, kB + 25}));

        EXPECT_EQ(log[0].cursor, CursorShape::Default);
        EXPECT_EQ(log[1].cursor, CursorShape::HandPoint);
        EXPECT_EQ(f.machine.Cursor(), CursorShape::Default);
        EXPECT_EQ(f.form.MouseState().MouseButton, TMouseButton::None);
        EXPECT_EQ(action, TMenuAction::Read);
    }
}

TEST(ReadingMenu, TheOptionPageShowsTheSpeedAndTogglesTheTimerAndStretchingAtOnce) {
    BookFixture f;
    SmallBook(f);
    const Panel p;
    Click(f, 1, p.RowX(), p.RowY(1));  // オプション
    Click(f, 3, p.RowX(), p.RowY(2));  // タイマー
    Click(f, 5, p.RowX(), p.RowY(3));  // 拡大
    Click(f, 7, p.RowX(), p.RowY(0));  // back to the main page
    Click(f, 9, 10, 10);
    FrameLog<MenuView> log = Log(f);
    RunMenu(f);
    ASSERT_EQ(log.size(), 9u);
    const TForm1& form = f.form;

    // The pass of the press goes on with the option page from the row
    // pressed on.
    EXPECT_TRUE(log[1].extra.options);
    EXPECT_TRUE(ShowsItem(form, log[1].picture, p, 0, false, sheet::kLabelIndex));
    EXPECT_TRUE(ShowsItem(form, log[1].picture, p, 2, false, sheet::kLabelTimerOff));
    // The option page.
    const Surface& options = log[2].picture;
    EXPECT_TRUE(ShowsItem(form, options, p, 0, false, sheet::kLabelOptions));
    EXPECT_TRUE(ShowsItem(form, options, p, 2, false, sheet::kLabelTimerOff));
    EXPECT_TRUE(ShowsItem(form, options, p, 3, false, sheet::kLabelStretchOff));
    EXPECT_TRUE(Shows(form, options,
                      {{sheet::kMenuItemLit, p.Row(1)},
                       {sheet::kLabelSpeed, p.Label(sheet::kLabelSpeed, 1)},
                       {sheet::kArrowLeft, p.Minus()},
                       {sheet::kArrowRight, p.Plus()}},
                      p.Row(1)));
    // The speed is written in the panel's top right-hand corner.
    EXPECT_FALSE(Shows(form, options, {{sheet::kMenuPanel, {kA, kB, kA + 203, kB + 184}}},
                       {kA + 173, kB + 7, kA + 200, kB + 25}));

    // Each toggle shows its new value in the pass that made it.
    EXPECT_TRUE(log[3].extra.autoTurn);
    EXPECT_TRUE(ShowsItem(form, log[3].picture, p, 2, true, sheet::kLabelTimerOn));
    EXPECT_TRUE(log[5].extra.stretch);
    EXPECT_TRUE(ShowsItem(form, log[5].picture, p, 3, true, sheet::kLabelStretchOn));
    EXPECT_TRUE(ShowsItem(form, log[5].picture, p, 2, false, sheet::kLabelTimerOn));

    // Back on the main page.
    EXPECT_FALSE(log[7].extra.options);
    EXPECT_TRUE(ShowsItem(form, log[8].picture, p, 0, true, sheet::kLabelIndex));
    EXPECT_TRUE(ShowsItem(form, log[8].picture, p, 3, false, sheet::kLabelQuit));

    // Every opening starts on the main page; the values are kept.
    EXPECT_TRUE(f.form.Reading().AutoTurn);
    EXPECT_TRUE(f.form.Reading().StretchPages);
    Click(f, f.machine.Presents() + 1, p.RowX(), p.RowY(1));
    Click(f, f.machine.Presents() + 3, 10, 10);
    const std::size_t before = log.size();
    RunMenu(f);
    ASSERT_GT(log.size(), before + 2);
    EXPECT_FALSE(log[before].extra.options);
    EXPECT_TRUE(ShowsItem(form, log[before + 2].picture, p, 2, false, sheet::kLabelTimerOn));
    EXPECT_TRUE(ShowsItem(form, log[before + 2].picture, p, 3, false, sheet::kLabelStretchOn));
}

// The option page's fifth row keeps each page's proportions; its taller
// panel leaves nothing behind once the main page is shown again.
TEST(ReadingMenu, TheOptionPageTogglesKeptProportionsOnItsFifthRow) {
    BookFixture f;
    SmallBook(f);
    const Panel p;
    Click(f, 1, p.RowX(), p.RowY(1));  // オプション
    Click(f, 3, p.RowX(), p.RowY(4));  // 比率保持
    Click(f, 5, p.RowX(), p.RowY(0));  // back to the main page
    Click(f, 7, 10, 10);
    FrameLog<MenuView> log = Log(f);
    RunMenu(f);
    ASSERT_EQ(log.size(), 7u);
    const TForm1& form = f.form;
    EXPECT_TRUE(ShowsItem(form, log[2].picture, p, 4, false, sheet::kLabelKeepProportionsOff));
    EXPECT_TRUE(log[3].extra.keepProportions);
    EXPECT_TRUE(ShowsItem(form, log[3].picture, p, 4, true, sheet::kLabelKeepProportionsOn));
    EXPECT_TRUE(f.form.ViewerSettings().KeepProportions);
    // Below the main page's panel the book shows again.
    const Surface& main = log[6].picture;
    EXPECT_TRUE(ShowsMainPanel(form, main, p));
    for (int y = kB + 184; y < kB + 218; ++y)
        for (int x = kA; x < kA + 203; x += 7) ASSERT_EQ(main.At(x, y), kGround) << x << "," << y;
}

TEST(ReadingMenu, AHeldArrowStepsTheSpeedOncePerPassWithinItsLimits) {
    struct Case {
        const char* what;
        int from;
        bool plus;
        std::vector<int> speeds;  // after each pass with the button held
    } cases[] = {
        {"minus", 3, false, {2, 1, 1, 1}},
        {"minus from a speed the settings file gave", -7, false, {1, 1, 1, 1}},
        {"plus", 50, true, {51, 52, 53, 54}},
        {"plus near the top", INT_MAX - 2, true, {INT_MAX - 1, INT_MAX, INT_MAX, INT_MAX}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookFixture f;
        SmallBook(f);
        TForm1TestAccess::Settings(f.form).PageSpeed = c.from;
        const Panel p;
        Click(f, 1, p.RowX(), p.RowY(1));  // オプション
        const TRect arrow = c.plus ? p.Plus() : p.Minus();
        const int x = (arrow.Left + arrow.Right) / 2, y = (arrow.Top + arrow.Bottom) / 2;
        Click(f, 3, x, y, 4);
        Click(f, 9, 10, 10);
        FrameLog<MenuView> log = Log(f);
        RunMenu(f);
        ASSERT_EQ(log.size(), 9u);
        EXPECT_EQ(log[2].extra.speed, c.from);
        for (std::size_t k = 0; k < c.speeds.size(); ++k) {
            EXPECT_EQ(log[3 + k].extra.speed, c.speeds[k]) << k;
            // Each pass with the button down waits 100 ms.
            EXPECT_GE(log[4 + k].tick - log[3 + k].tick, 100u) << k;
        }
        EXPECT_LT(log[8].tick - log[7].tick, 100u);
        // The arrow looks pressed while it is held.
        const PixelRect pressed = c.plus ? sheet::kArrowRightPressed : sheet::kArrowLeftPressed;
        const PixelRect normal = c.plus ? sheet::kArrowRight : sheet::kArrowLeft;
        EXPECT_TRUE(Shows(f.form, log[4].picture, {{pressed, arrow}}, arrow));
        EXPECT_TRUE(Shows(f.form, log[7].picture, {{normal, arrow}}, arrow));
        EXPECT_FALSE(Shows(f.form, log[7].picture, {{pressed, arrow}}, arrow));
    }
}

TEST(ReadingMenu, TheRightButtonDoesNothingInTheMenu) {
    const Panel p;
    struct Case {
        const char* what;
        int x, y;
    } cases[] = {{"on タイトル", p.RowX(), p.RowY(2)}, {"outside the panel", 500, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookFixture f;
        SmallBook(f);
        f.machine.AtFrame(1, Input::Move(c.x, c.y));
        f.machine.AtFrame(1, Input::Down(MouseButton::Right, c.x, c.y));
        f.machine.AtFrame(5, Input::Up(MouseButton::Right, c.x, c.y));
        Click(f, 7, 10, 10);
        FrameLog<MenuView> log = Log(f);
        const TMenuAction action = RunMenu(f).Action;
        ASSERT_EQ(log.size(), 7u);
        for (std::size_t i = 1; i < 6; ++i) {
            if (i < 5) {
                EXPECT_GE(log[i + 1].tick - log[i].tick, 100u) << i;
            } else {
                EXPECT_LT(log[i + 1].tick - log[i].tick, 100u) << i;
            }
        }
        EXPECT_EQ(action, TMenuAction::Read);
        EXPECT_FALSE(log.back().extra.options);
    }
}

// Near the right or bottom edge the panel moves in just far enough for the
// option page's taller panel to be whole on the screen, in the window and in
// full screen alike (a click on a black bar beside a full-screen picture
// lies off the picture): every row is drawn where it acts.
TEST(ReadingMenu, ThePanelStandsAtTheClickWhereItFitsAndMovesInOnlyAsFarAsTheScreenNeeds) {
    struct Case {
        const char* what;
        int width, height;
        bool fullScreen;
        int x, y;  // the right click
        Panel placed;
    } cases[] = {
        {"window, room everywhere", 640, 480, false, 100, 80, {100, 80}},
        {"window, panel just fits", 640, 480, false, 437, 262, {437, 262}},
        {"window, low on the left", 640, 480, false, 100, 320, {100, 262}},
        {"window, bottom right", 640, 480, false, 560, 420, {437, 262}},
        {"window, last pixel", 640, 480, false, 639, 479, {437, 262}},
        {"full screen 640 x 480, bottom right", 640, 480, true, 600, 470, {437, 262}},
        {"full screen 640 x 480, bar above left", 640, 480, true, -30, -5, {0, 0}},
        {"full screen 800 x 600, right edge", 800, 600, true, 720, 100, {597, 100}},
        {"full screen 800 x 600, bar beside", 800, 600, true, 850, 590, {597, 382}},
        {"full screen 1024 x 768, room", 1024, 768, true, 821, 550, {821, 550}},
        {"full screen 1024 x 768, bottom", 1024, 768, true, 300, 700, {300, 550}},
    };
    const PixelRect labels[] = {sheet::kLabelIndex, sheet::kLabelOptions, sheet::kLabelTitle, sheet::kLabelQuit};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookFixture f(c.width, c.height);
        TForm1TestAccess::Screen(f.form).DisplayKind = c.fullScreen ? TDisplayKind::FullScreen : TDisplayKind::Window;
        SmallBook(f);
        const Panel& p = c.placed;
        // The pointer comes to rest on "終了" where it is drawn, and presses.
        f.machine.AtFrame(1, Input::Move(p.RowX(), p.RowY(3)));
        f.machine.AtFrame(2, Input::Down(MouseButton::Left, p.RowX(), p.RowY(3)));
        FrameLog<MenuView> log = Log(f);
        EXPECT_EQ(ReadingMenu(TForm1TestAccess::Services(f.form), f.form.CurrentBook(),
                              TForm1TestAccess::Settings(f.form), TForm1TestAccess::ReadingState(f.form), c.x, c.y)
                      .Action,
                  TMenuAction::Quit);
        ASSERT_EQ(log.size(), 2u);
        const Surface& frame = log[1].picture;
        const TRect panel{p.a, p.b, p.a + 203, p.b + 184};
        // The panel's whole top edge and left-hand side, where nothing else
        // is drawn over it.
        EXPECT_TRUE(Shows(f.form, frame, {{sheet::kMenuPanel, panel}}, {p.a, p.b, p.a + 203, p.b + 5}));
        EXPECT_TRUE(Shows(f.form, frame, {{sheet::kMenuPanel, panel}}, {p.a, p.b, p.a + 12, p.b + 184}));
        EXPECT_NE(frame.At(p.a + 40, p.b + 28), kGround);
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(ShowsItem(f.form, frame, p, i, i == 3, labels[i])) << i;
        EXPECT_TRUE(Shows(f.form, frame, {{sheet::kArrowRight, p.Mark()}}, p.Mark()));
        // The book still shows just left of the panel and above it.
        if (p.a > 0) {
            EXPECT_EQ(frame.At(p.a - 1, p.b + 100), kGround);
        }
        if (p.b > 0) {
            EXPECT_EQ(frame.At(p.a + 100, p.b - 1), kGround);
        }
        EXPECT_EQ(log[1].cursor, CursorShape::HandPoint);
    }
}

}  // namespace
}  // namespace folivo
