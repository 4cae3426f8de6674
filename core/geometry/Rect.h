#pragma once

#include <cstdint>

namespace folivo {

// A rectangle in pixels, right and bottom exclusive: the part of an image a
// book entry shows, and every rectangle the viewer draws with.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

}  // namespace folivo
