#pragma once

// Lays a picture made at the display's own pixels over the frame the window
// shows, cut at the frame's edges.

#include <QImage>

#include "viewer/platform/Platform.h"

namespace folivo {

void LayOver(const PictureOnDisplay& over, QImage& frame);

}  // namespace folivo
