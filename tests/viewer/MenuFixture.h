#pragma once

// The reading menu over a small book on the headless machine: where its
// pieces lie, what a frame shows of them, and scripts that press them.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "BookFixture.h"
#include "FrameLog.h"
#include "ViewerFixture.h"
#include "viewer/draw/Blit.h"
#include "viewer/images/SpriteSheet.h"
#include "viewer/screens/ReadingMenu.h"

namespace folivo::testing {

using screen_images::PixelRect;
namespace sheet = screen_images;
using Input = HeadlessPlatform::Input;

constexpr std::uint32_t kGround = 0xFF123456u;  // what the book left on the back buffer
constexpr std::uint32_t kPageColour = 0xFF30A050u;

// The panel's corner, and where its pieces lie from it.
constexpr int kA = 100, kB = 80;
struct Panel {
    int a = kA, b = kB;
    TRect Row(int i) const { return {a + 33, b + 34 * i + 32, a + 171, b + 34 * i + 67}; }
    TRect Label(const PixelRect& label, int i) const {
        const int half = label.width() / 2;
        return {a + 102 - half, b + 34 * i + 43, a + 102 + half, b + 34 * i + 61};
    }
    int RowX() const { return a + 102; }
    int RowY(int i) const { return b + 34 * i + 49; }
    TRect Minus() const { return {a + 43, b + 76, a + 66, b + 97}; }
    TRect Plus() const { return {a + 138, b + 76, a + 161, b + 97}; }
    TRect Mark() const { return {a + 12, b + 5, a + 35, b + 26}; }
};

// A right-reading book of ten 200 × 300 pages, all of one colour, with
// the screen as the book left it.
inline void SmallBook(BookFixture& f, TReadingDirection direction = TReadingDirection::RightReading) {
    TBook& book = TForm1TestAccess::Book(f.form);
    TDrawScreen& screen = TForm1TestAccess::Screen(f.form);
    for (int i = 0; i < 10; ++i) {
        book.SetPage(i, {0, 0, 200, 300});
        screen.PageSurface[static_cast<std::size_t>(i)] = MakeSurface(200, 300, [](int, int) { return kPageColour; });
    }
    book.LastPage = 9;
    book.ReadingDirection = direction;
    screen.BackBuffer->Fill(kGround);
}

// Whether the frame shows these sheet pieces, drawn in this order, as the
// last thing drawn over `area`: laying them on again changes nothing there.
inline bool Shows(const TForm1& form, const Surface& frame, const std::vector<std::pair<PixelRect, TRect>>& pieces,
                  const TRect& area) {
    Surface again = frame;
    const TDrawScreen& screen = form.Screen();
    for (const auto& [piece, to] : pieces)
        StretchBlit(*screen.ImageSurface[1], {piece.left, piece.top, piece.right, piece.bottom}, again, to,
                    BlitOptions{BlitClip::Cut, true, screen.ColorKey});
    for (int y = std::max(area.Top, 0); y < std::min(area.Bottom, frame.Height()); ++y)
        for (int x = std::max(area.Left, 0); x < std::min(area.Right, frame.Width()); ++x)
            if (again.At(x, y) != frame.At(x, y)) return false;
    return true;
}

// An item row: its background, lit or not, and its label centred on it.
inline bool ShowsItem(const TForm1& form, const Surface& frame, const Panel& p, int i, bool lit,
                      const PixelRect& label) {
    return Shows(form, frame,
                 {{lit ? sheet::kMenuItemLit : sheet::kMenuItemUnlit, p.Row(i)}, {label, p.Label(label, i)}}, p.Row(i));
}

// Whether a frame shows the menu's main page or its option page: the
// panel's top edge, where nothing is drawn over it.
inline bool ShowsMainPanel(const TForm1& form, const Surface& frame, const Panel& p = {}) {
    return Shows(form, frame, {{sheet::kMenuPanel, {p.a, p.b, p.a + 203, p.b + 184}}}, {p.a, p.b, p.a + 203, p.b + 5});
}
inline bool ShowsTallPanel(const TForm1& form, const Surface& frame, const Panel& p = {}) {
    return Shows(form, frame, {{sheet::kTallMenuPanel, {p.a, p.b, p.a + 203, p.b + 218}}},
                 {p.a, p.b, p.a + 203, p.b + 5});
}
inline bool ShowsMenu(const TForm1& form, const Surface& frame, const Panel& p = {}) {
    return ShowsMainPanel(form, frame, p) || ShowsTallPanel(form, frame, p);
}

// Whether a frame shows the menu's option page: the speed's label on the
// second row.
inline bool ShowsOptions(const TForm1& form, const Surface& frame, const Panel& p = {}) {
    const TRect label = p.Label(sheet::kLabelSpeed, 1);
    return ShowsMenu(form, frame, p) && Shows(form, frame, {{sheet::kLabelSpeed, label}}, label);
}

// Whether a frame of a SmallBook shows the thumbnail index: pages in the
// grid's first cell, and black left of it.
inline bool ShowsIndex(const Surface& frame) {
    return frame.At(55, 48) == kPageColour && frame.At(0, 48) == 0xFF000000u;
}

struct MenuView {
    bool options = false;
    int speed = 0;
    bool autoTurn = false;
    bool stretch = false;
    bool keepProportions = false;
};

inline FrameLog<MenuView> Log(BookFixture& f, const Panel& p = {}) {
    return FrameLog<MenuView>(f.machine, [&f, p](const Surface& frame) {
        const TReadingState& r = f.form.Reading();
        return MenuView{ShowsOptions(f.form, frame, p), f.form.ViewerSettings().PageSpeed, r.AutoTurn, r.StretchPages,
                        f.form.ViewerSettings().KeepProportions};
    });
}

inline TMenuChoice RunMenu(BookFixture& f, const Panel& p = {}) {
    return ReadingMenu(TForm1TestAccess::Services(f.form), f.form.CurrentBook(), TForm1TestAccess::Settings(f.form),
                       TForm1TestAccess::ReadingState(f.form), p.a, p.b);
}

// A left press at a point, released `frames` later.
inline void Click(BookFixture& f, int frame, int x, int y, int frames = 1) {
    f.machine.AtFrame(frame, Input::Move(x, y));
    f.machine.AtFrame(frame, Input::Down(MouseButton::Left, x, y));
    f.machine.AtFrame(frame + frames, Input::Up(MouseButton::Left, x, y));
}

// A script that waits for the screens: each step's input is given in the
// frame after its condition first holds.
class Scenario {
public:
    struct Step {
        std::function<bool()> ready;
        std::vector<Input> now, next;  // the second in the frame after
    };

    explicit Scenario(HeadlessPlatform& machine) : machine_(machine) {}
    void Then(std::function<bool()> ready, std::vector<Input> now, std::vector<Input> next = {}) {
        steps_.push_back({std::move(ready), std::move(now), std::move(next)});
    }
    // Called at each present.
    void Advance() {
        if (steps_.empty() || !steps_.front().ready()) return;
        for (const Input& input : steps_.front().now) machine_.AtFrame(machine_.Presents(), input);
        for (const Input& input : steps_.front().next) machine_.AtFrame(machine_.Presents() + 1, input);
        steps_.pop_front();
    }
    bool Done() const { return steps_.empty(); }

private:
    HeadlessPlatform& machine_;
    std::deque<Step> steps_;
};

// A press once `ready` holds, and its release in the frame after.
inline void ClickAt(Scenario& script, int x, int y, std::function<bool()> ready,
                    MouseButton button = MouseButton::Left) {
    script.Then(std::move(ready), {Input::Move(x, y), Input::Down(button, x, y)}, {Input::Up(button, x, y)});
}
inline void RightClickAt(Scenario& script, int x, int y, std::function<bool()> ready) {
    ClickAt(script, x, y, std::move(ready), MouseButton::Right);
}

}  // namespace folivo::testing
