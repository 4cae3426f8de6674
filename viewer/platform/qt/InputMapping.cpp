/*
 * Translates Qt key codes, mouse buttons and wheel angles into the viewer's own terms; the key and
 * button lookups keep no state, while WheelNotches carries the unfinished part of a notch from one
 * event to the next.
 */
#include "viewer/platform/qt/InputMapping.h"

namespace folivo {

Key KeyFromQt(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Left:
            return Key::Left;
        case Qt::Key_Right:
            return Key::Right;
        case Qt::Key_Up:
            return Key::Up;
        case Qt::Key_Down:
            return Key::Down;
        case Qt::Key_Space:
            return Key::Space;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Key::Enter;
        case Qt::Key_Backspace:
            return Key::Backspace;
        case Qt::Key_Escape:
            return Key::Escape;
        case Qt::Key_Home:
            return Key::Home;
        case Qt::Key_End:
            return Key::End;
        case Qt::Key_PageUp:
            return Key::PageUp;
        case Qt::Key_PageDown:
            return Key::PageDown;
        case Qt::Key_F11:
            return Key::F11;
        default:
            return Key::Other;
    }
}

std::optional<MouseButton> MouseButtonFromQt(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return MouseButton::Left;
        case Qt::RightButton:
            return MouseButton::Right;
        case Qt::MiddleButton:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

int WheelNotches::Add(int angleDeltaY) {
    // Qt gives eighths of a degree, positive away from the reader; a notch
    // is 15 degrees.
    constexpr int kNotch = 120;
    eighths_ += angleDeltaY;
    // Division truncates towards zero, so the remainder keeps its sign and both directions behave
    // alike: three events of -50 add up to -150, which gives -1 here, leaves -30 for later and
    // returns 1.
    const int notchesAway = eighths_ / kNotch;
    eighths_ -= notchesAway * kNotch;
    return -notchesAway;
}

}  // namespace folivo
