/*
 * Reports a left-button drag through OnDrag as the x, in the parent's coordinates, where the
 * handle's middle should go; the handle does not move itself.
 */
#include "maker/widgets/SplitHandle.h"

#include <QMouseEvent>

namespace zelkit {

TSplitHandle::TSplitHandle(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::SplitHCursor);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TSplitHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A press 2 pixels right of the middle stores 2, which each move subtracts, so the handle does
    // not jump to the pointer.
    FGrip = event->position().toPoint().x() - kWidth / 2;
    event->accept();
}

void TSplitHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || !OnDrag) return;
    OnDrag(mapToParent(event->position().toPoint()).x() - FGrip);
    event->accept();
}

}  // namespace zelkit
