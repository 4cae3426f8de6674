#pragma once

// A picture that answers a click, as the start menu's pictures do: the
// click counts when the button is let go over the picture.

#include <functional>

#include <QLabel>
#include <QMouseEvent>

namespace zelkit {

class TClickableImage : public QLabel {
public:
    explicit TClickableImage(QWidget* parent = nullptr) : QLabel(parent) { setCursor(Qt::PointingHandCursor); }

    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick();
    }
};

}  // namespace zelkit
