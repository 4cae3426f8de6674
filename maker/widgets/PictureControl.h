#pragma once

// The preview's picture control. Zooming leans on three settings of the
// Windows image control and on how they interact: automatic sizing snaps
// the control back to the picture's natural size, stretch draws the
// picture scaled to whatever size the control has, and client alignment
// makes the control fill its parent. Qt's QLabel has none of these
// interactions, so the control keeps them itself.

#include <QImage>
#include <QWidget>

#include "core/image/Bitmap.h"

namespace zelkit {

class TImage : public QWidget {
public:
    enum class TAlign { alNone, alClient };

    explicit TImage(QWidget* parent = nullptr);

    // Decoders write the picture here; PictureChanged then shows it.
    folivo::TBitmap& Bitmap() { return FBitmap; }
    void PictureChanged();
    // Shows a picture made here rather than decoded (the preview of two
    // facing pages).
    void SetPicture(QImage picture);
    const QImage& Picture() const { return FImage; }

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value);
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign value);

    void SetWidth(int value);
    void SetHeight(int value);

    // The parent's size changed: a client-aligned control follows it.
    void ParentResized();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void AdjustBounds();

    folivo::TBitmap FBitmap;
    QImage FImage;
    bool FAutoSize = false;
    bool FStretch = false;
    TAlign FAlign = TAlign::alNone;
};

}  // namespace zelkit
