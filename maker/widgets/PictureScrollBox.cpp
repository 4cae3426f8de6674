#include "maker/widgets/PictureScrollBox.h"

#include <QEvent>

namespace zelkit {

TScrollBox::TScrollBox(QWidget* parent) : QScrollArea(parent) {
    // The picture keeps the size the zoom gives it; the area never resizes it
    // except through client alignment.
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    viewport()->installEventFilter(this);
}

void TScrollBox::SetPicture(TImage* image) {
    FImage = image;
    setWidget(image);
    image->move(0, 0);
}

bool TScrollBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport() && event->type() == QEvent::Resize && FImage) FImage->ParentResized();
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace zelkit
