#pragma once
// The table that EmbedBmp.cmake generates from the BMP files at build time.

#include <span>
#include <string_view>

namespace folivo::detail {

struct EmbeddedImage {
    std::string_view name;
    std::span<const unsigned char> bytes;
};

std::span<const EmbeddedImage> EmbeddedImages();

}  // namespace folivo::detail
