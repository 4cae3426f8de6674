#include <gtest/gtest.h>

#include "core/ini/IniFile.h"
#include "MenuFixture.h"

namespace folivo {
namespace {

using namespace testing;

// A small book being read, and a script that opens the menu in the first
// frame with its corner at the panel's place.
class MenuWhileReading : public ::testing::Test {
protected:
    MenuWhileReading() {
        SmallBook(f);
        RightClickAt(script, p.a, p.b, [] { return true; });
    }

    // What the frame being presented shows.
    bool MenuShown() const { return ShowsMenu(f.form, *shown, p); }
    bool OptionsShown() const { return ShowsOptions(f.form, *shown, p); }
    bool IndexShown() const { return ShowsIndex(*shown); }

    BookFixture f;
    const Panel p;
    const TReadingState& r = f.form.Reading();
    Scenario script{f.machine};
    const Surface* shown = nullptr;  // the frame being presented
};

TEST_F(MenuWhileReading, TheTimerAndStretchingChangeReadingAndAreKeptWhenTheMenuOpensAgain) {
    auto menuOpen = [&] { return MenuShown(); };
    auto reading = [&] { return !MenuShown() && r.TurnDirection == TTurnDirection::None; };
    ClickAt(script, p.RowX(), p.RowY(1), menuOpen);
    ClickAt(script, p.RowX(), p.RowY(3), [&] { return OptionsShown(); });
    ClickAt(script, p.RowX(), p.RowY(2), [&] { return r.StretchPages; });
    ClickAt(script, 600, 20, [&] { return r.AutoTurn; });
    // A turn by the timer, then the menu again, its option page, and back
    // to the title.
    RightClickAt(script, p.a, p.b, [&] { return reading() && r.LeftPage == 2; });
    ClickAt(script, p.RowX(), p.RowY(1), menuOpen);
    ClickAt(script, p.RowX(), p.RowY(0), [&] { return OptionsShown(); });
    ClickAt(script, p.RowX(), p.RowY(2), [&] { return menuOpen() && !OptionsShown(); });

    struct View {
        bool menu, options, stretch;
        int left;
    };
    FrameLog<View> log(f.machine, [&](const Surface& frame) {
        shown = &frame;
        script.Advance();
        return View{MenuShown(), OptionsShown(), r.StretchPages, r.LeftPage};
    });
    EXPECT_EQ(f.Read(), TScreenMode::Title);
    EXPECT_TRUE(script.Done());

    // Before: narrow pages against the spine on black; after: stretched to
    // the edges, and turning by themselves.
    EXPECT_EQ(log[0].picture.At(5, 240), 0xFF000000u);
    bool stretchedFrame = false, optionsAgain = false;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const View& v = log[i].extra;
        if (!v.menu && v.stretch && v.left == 0) {
            EXPECT_EQ(log[i].picture.At(5, 240), kPageColour) << i;
            stretchedFrame = true;
        }
        if (v.menu && v.options && v.left == 2) {
            EXPECT_TRUE(ShowsItem(f.form, log[i].picture, p, 2, false, sheet::kLabelTimerOn)) << i;
            EXPECT_TRUE(ShowsItem(f.form, log[i].picture, p, 3, false, sheet::kLabelStretchOn)) << i;
            optionsAgain = true;
        }
    }
    EXPECT_TRUE(stretchedFrame);
    EXPECT_TRUE(optionsAgain);
    // タイトル: every page surface is released on the way to the title.
    for (int i = 0; i < TDrawScreen::kPageSlots; ++i) EXPECT_FALSE(f.Filled(i)) << i;
}

TEST_F(MenuWhileReading, APressOutsideClosesItWithoutTurningThePage) {
    // A press on the right half, outside the panel, held down for a while:
    // it closes the menu and is spent on it.
    script.Then([&] { return MenuShown(); }, {Input::Move(600, 240), Input::Down(MouseButton::Left, 600, 240)});
    int framesAfter = 0;
    FrameLog<int> log(f.machine, [&](const Surface& frame) {
        shown = &frame;
        script.Advance();
        if (script.Done() && !MenuShown() && ++framesAfter == 30)
            f.machine.AtFrame(f.machine.Presents(), Input::Press(Key::Escape));
        return r.LeftPage;
    });
    EXPECT_THROW(f.Read(), ProcessEnded);
    EXPECT_EQ(framesAfter, 30);
    for (std::size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i].extra, 0) << i;
    EXPECT_EQ(r.TurnDirection, TTurnDirection::None);
}

TEST_F(MenuWhileReading, TheIndexFromTheMenuOpensThePairClickedAndTheMenuStaysClosed) {
    ClickAt(script, p.RowX(), p.RowY(0), [&] { return MenuShown(); });  // 一覧
    // The pair (2, 3) of the grid's first row.
    ClickAt(script, 2 + 212 + 53, 48, [&] { return IndexShown(); });
    auto readingAgain = [&] { return !IndexShown() && !MenuShown() && r.LeftPage == 2; };
    script.Then(readingAgain, {Input::Press(Key::Escape)});
    struct View {
        bool menu, index;
        int left;
    };
    FrameLog<View> log(f.machine, [&](const Surface& frame) {
        shown = &frame;
        script.Advance();
        return View{MenuShown(), IndexShown(), r.LeftPage};
    });
    EXPECT_THROW(f.Read(), ProcessEnded);
    EXPECT_TRUE(script.Done());
    bool indexShown = false;
    for (std::size_t i = 0; i < log.size(); ++i) {
        indexShown = indexShown || log[i].extra.index;
        // Once the index has been, no frame shows the menu again.
        if (indexShown) {
            EXPECT_FALSE(log[i].extra.menu) << i;
        }
    }
    EXPECT_TRUE(indexShown);
    EXPECT_EQ(log.back().extra.left, 2);
    EXPECT_EQ(r.RightPage, 3);
    // The spread where the panel was.
    EXPECT_EQ(log.back().picture.At(p.a + 40, p.b + 28), kPageColour);
}

TEST(ReadingMenu, QuitSavesTheSpeedForTheDisplaySizeAndEndsWithStatusZero) {
    struct Case {
        const char* what;
        int width, height;
        TResolution resolution;
        const char* key;
    } cases[] = {
        {"640 × 480 window", 640, 480, TResolution::R640x480, "640*480"},
        {"1024 × 768 full screen", 1024, 768, TResolution::R1024x768, "1024*768"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookFixture f(c.width, c.height);
        TForm1TestAccess::SetResolution(f.form, c.resolution);
        SmallBook(f);
        const Panel p;
        // Reading, as the form runs it; a right click opens the menu.
        TForm1TestAccess::SetScreenMode(f.form, TScreenMode::Reading);
        f.machine.AtFrame(1, Input::Move(p.a, p.b));
        f.machine.AtFrame(1, Input::Down(MouseButton::Right, p.a, p.b));
        f.machine.AtFrame(2, Input::Up(MouseButton::Right, p.a, p.b));
        Click(f, 5, p.RowX(), p.RowY(1));  // オプション
        Click(f, 7, p.Plus().Left + 5, p.Plus().Top + 5, 3);
        Click(f, 12, p.RowX(), p.RowY(0));  // back
        Click(f, 14, p.RowX(), p.RowY(3));  // 終了
        try {
            f.form.ModeLoop();
            ADD_FAILURE() << "the screens returned";
        } catch (const ProcessEnded& end) {
            EXPECT_EQ(end.status, 0);
        }
        EXPECT_EQ(f.machine.Display(), std::nullopt);
        EXPECT_EQ(f.machine.EndStatus(), 0);
        EXPECT_EQ(f.form.ViewerSettings().PageSpeed, 53);
        IniFile saved(SettingsFilePath(f.form.HostProgramFolder()));
        EXPECT_EQ(saved.ReadInteger("PAGE_SPEED", c.key, -1), 53);
        for (const char* other : {"640*480", "800*600", "1024*768"}) {
            if (std::string(other) == c.key) continue;
            EXPECT_EQ(saved.ReadInteger("PAGE_SPEED", other, -1), 50) << other;
        }
    }
}

}  // namespace
}  // namespace folivo
