#pragma once

// The strip between the list and the preview, dragged like a splitter: it
// reports where the pointer takes it, and the window moves the divider of
// its header there, so the list and the preview follow the one rule they
// always follow.

#include <functional>

#include <QWidget>

namespace zelkit {

class TSplitHandle : public QWidget {
public:
    explicit TSplitHandle(QWidget* parent);

    // The pointer dragged the strip to x in the parent's coordinates.
    std::function<void(int x)> OnDrag;

    static constexpr int kWidth = 5;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Where on the strip it was taken, so it does not jump under the pointer.
    int FGrip = 0;
};

}  // namespace zelkit
