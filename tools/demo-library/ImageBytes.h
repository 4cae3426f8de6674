#pragma once
// Page images become bytes in memory first, so each file can be replaced
// whole and never seen half-written.

#include <QImage>
#include <string>

#include "core/text/Result.h"

namespace demo_library {

// Fails when this Qt cannot write the format (the JPEG image plug-in is a
// separate package on some systems).
folivo::Result<std::string> EncodeImage(const QImage& image, const char* format);

}  // namespace demo_library
