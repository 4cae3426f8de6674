#include "maker/widgets/PictureControl.h"

#include <QPainter>

namespace zelkit {

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::PictureChanged() {
    if (FBitmap.Empty()) {
        FImage = QImage();
    } else {
        // TBitmap's 0xFFRRGGBB rows are exactly Qt's RGB32 layout.
        const QImage view(reinterpret_cast<const uchar*>(FBitmap.Data()), FBitmap.Width(), FBitmap.Height(),
                          FBitmap.Width() * 4, QImage::Format_RGB32);
        FImage = view.copy();
    }
    AdjustBounds();
    update();
}

void TImage::SetPicture(QImage picture) {
    FImage = std::move(picture);
    AdjustBounds();
    update();
}

void TImage::SetAutoSize(bool value) {
    FAutoSize = value;
    AdjustBounds();
}

void TImage::SetStretch(bool value) {
    FStretch = value;
    update();
}

void TImage::SetAlign(TAlign value) {
    FAlign = value;
    AdjustBounds();
}

void TImage::SetWidth(int value) {
    resize(std::max(0, value), height());
    AdjustBounds();
}

void TImage::SetHeight(int value) {
    resize(width(), std::max(0, value));
    AdjustBounds();
}

void TImage::ParentResized() {
    if (FAlign == TAlign::alClient) AdjustBounds();
}

void TImage::AdjustBounds() {
    if (FAlign == TAlign::alClient) {
        if (parentWidget()) setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
    } else if (FAutoSize && !FImage.isNull()) {
        resize(FImage.size());
    }
}

void TImage::paintEvent(QPaintEvent*) {
    if (FImage.isNull()) return;
    QPainter painter(this);
    // On a screen of more than one pixel a point the picture is drawn from
    // its own pixels at the screen's, smoothed, not blown up square by square.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (FStretch) {
        painter.drawImage(rect(), FImage);
    } else {
        painter.drawImage(0, 0, FImage);
    }
}

}  // namespace zelkit
