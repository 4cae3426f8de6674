#pragma once

#include <string_view>

#include "core/text/Result.h"

namespace folivo {

struct TPictureSize;

// The upright size of the primary picture of a HEIF or AVIF file, read
// from the boxes that describe it ('ispe', turned by 'irot'), as the
// plug-ins decode it. Fails when head does not hold them, and for a
// picture cut by a clean aperture, whose size only a decode gives.
Result<TPictureSize> HeifHeaderSize(std::string_view head);

// Whether head opens with an ISO base media file-type box ("ftyp").
bool IsIsoMediaFile(std::string_view head);

}  // namespace folivo
