#include "viewer/platform/qt/InputMapping.h"

#include <gtest/gtest.h>

namespace folivo {
namespace {

TEST(KeyFromQt, MapsTheKeysTheScreensUse) {
    const struct {
        int qtKey;
        Key key;
    } cases[] = {
        {Qt::Key_Left, Key::Left},   {Qt::Key_Right, Key::Right},         {Qt::Key_Up, Key::Up},
        {Qt::Key_Down, Key::Down},   {Qt::Key_Space, Key::Space},         {Qt::Key_Return, Key::Enter},
        {Qt::Key_Enter, Key::Enter}, {Qt::Key_Backspace, Key::Backspace}, {Qt::Key_Escape, Key::Escape},
        {Qt::Key_A, Key::Other},     {Qt::Key_Tab, Key::Other},           {Qt::Key_Shift, Key::Other},
        {Qt::Key_F1, Key::Other},    {Qt::Key_unknown, Key::Other},       {0, Key::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyFromQt(c.qtKey), c.key) << "Qt key " << c.qtKey;
    }
}

TEST(MouseButtonFromQt, MapsTheThreeButtons) {
    EXPECT_EQ(MouseButtonFromQt(Qt::LeftButton), MouseButton::Left);
    EXPECT_EQ(MouseButtonFromQt(Qt::RightButton), MouseButton::Right);
    EXPECT_EQ(MouseButtonFromQt(Qt::MiddleButton), MouseButton::Middle);
}

TEST(MouseButtonFromQt, IgnoresOtherButtons) {
    EXPECT_EQ(MouseButtonFromQt(Qt::BackButton), std::nullopt);
    EXPECT_EQ(MouseButtonFromQt(Qt::NoButton), std::nullopt);
}

}  // namespace
}  // namespace folivo
