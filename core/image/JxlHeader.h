#pragma once

#include <string_view>

#include "core/text/Result.h"

namespace folivo {

struct TPictureSize;

// The upright size of a JPEG XL picture, bare codestream or container,
// read from the codestream's size header and orientation as libjxl turns
// the picture. Fails when head does not hold them.
Result<TPictureSize> JxlHeaderSize(std::string_view head);

// Whether head opens as a JPEG XL codestream or container does.
bool IsJxlFile(std::string_view head);

}  // namespace folivo
