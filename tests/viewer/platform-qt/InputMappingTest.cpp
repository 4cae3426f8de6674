/*
 * Pins down how Qt's input codes become the viewer's own keys, wheel notches and mouse buttons.
 * Keys and buttons are checked one call at a time, while WheelNotches carries a remainder from one
 * Add to the next, so a single object has to see a whole series of deltas in order.
 */
#include "viewer/platform/qt/InputMapping.h"

#include <gtest/gtest.h>

#include <vector>

namespace folivo {
namespace {

// Return and the keypad's Enter share Key::Enter. A code without a counterpart, 0 included, gives
// Key::Other rather than no key.
TEST(KeyFromQt, MapsTheKeysTheScreensUse) {
    const struct {
        int qtKey;
        Key key;
    } cases[] = {
        {Qt::Key_Left, Key::Left},   {Qt::Key_Right, Key::Right},         {Qt::Key_Up, Key::Up},
        {Qt::Key_Down, Key::Down},   {Qt::Key_Space, Key::Space},         {Qt::Key_Return, Key::Enter},
        {Qt::Key_Enter, Key::Enter}, {Qt::Key_Backspace, Key::Backspace}, {Qt::Key_Escape, Key::Escape},
        {Qt::Key_Home, Key::Home},   {Qt::Key_End, Key::End},             {Qt::Key_PageUp, Key::PageUp},
        {Qt::Key_PageDown, Key::PageDown}, {Qt::Key_F11, Key::F11},       {Qt::Key_F12, Key::Other},
        {Qt::Key_A, Key::Other},     {Qt::Key_Tab, Key::Other},           {Qt::Key_Shift, Key::Other},
        {Qt::Key_F1, Key::Other},    {Qt::Key_unknown, Key::Other},       {0, Key::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyFromQt(c.qtKey), c.key) << "Qt key " << c.qtKey;
    }
}

// A notch is 120 eighths of a degree, positive away from the reader; finer
// wheels add up to notches, and a change of direction undoes what was
// added up.
TEST(WheelNotches, CountsWholeNotchesTowardsTheReader) {
    const struct {
        std::vector<int> deltas;
        std::vector<int> notches;
    } cases[] = {
        {{-120}, {1}},
        {{120, 240}, {-1, -2}},
        {{-40, -40, -40, -40}, {0, 0, 1, 0}},
        {{-100, 100, -100}, {0, 0, 0}},
        {{-360}, {3}},
        {{-130, -110}, {1, 1}},
    };
    for (const auto& c : cases) {
        // A fresh counter for each case, as a remainder left by the case before would shift the
        // results.
        WheelNotches wheel;
        std::vector<int> got;
        // Traced for -130, -110: the first gives one notch and leaves 10 over, the second brings
        // that to 120 and gives another.
        for (int delta : c.deltas) got.push_back(wheel.Add(delta));
        EXPECT_EQ(got, c.notches);
    }
}

TEST(MouseButtonFromQt, MapsTheThreeButtons) {
    EXPECT_EQ(MouseButtonFromQt(Qt::LeftButton), MouseButton::Left);
    EXPECT_EQ(MouseButtonFromQt(Qt::RightButton), MouseButton::Right);
    EXPECT_EQ(MouseButtonFromQt(Qt::MiddleButton), MouseButton::Middle);
}

// An unmapped button gives nullopt, so it can't be mistaken for one of the three.
TEST(MouseButtonFromQt, IgnoresOtherButtons) {
    EXPECT_EQ(MouseButtonFromQt(Qt::BackButton), std::nullopt);
    EXPECT_EQ(MouseButtonFromQt(Qt::NoButton), std::nullopt);
}

}  // namespace
}  // namespace folivo
