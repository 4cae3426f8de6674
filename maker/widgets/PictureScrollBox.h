#pragma once

// The scrolling area around the preview: scroll bars appear once the
// picture control is larger than the area, and a client-aligned picture
// follows the area's size.

#include <QScrollArea>

#include "maker/widgets/PictureControl.h"

namespace zelkit {

class TScrollBox : public QScrollArea {
public:
    explicit TScrollBox(QWidget* parent = nullptr);

    // Places the picture at (0, 0) inside the area; the area owns it.
    void SetPicture(TImage* image);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TImage* FImage = nullptr;
};

}  // namespace zelkit
