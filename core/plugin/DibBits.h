#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/image/Bitmap.h"

namespace folivo {

// The layout of a device-independent bitmap handed over by a plug-in, after
// every size in it has been checked against the blocks that hold it.
struct DibLayout {
    int width = 0;
    int height = 0;  // rows, always positive
    bool topDown = false;
    int bitCount = 0;
    std::size_t stride = 0;
    const std::uint8_t* colours = nullptr;  // B, G, R, unused per entry
    std::size_t colourCount = 0;
    std::uint32_t masks[3] = {};  // red, green, blue for 16 and 32 bits
};

// Checks a picture header with its colour table (info, infoSize bytes) and
// the size of its pixel block. Anything that would make the copy read
// outside either block, or a picture over the size limits, gives nullopt.
std::optional<DibLayout> CheckDib(const void* info, std::size_t infoSize, std::size_t bitsSize);

// Copies the rows of a checked picture into the bitmap, which already has
// the picture's size; the work SetDIBits does on Windows.
void SetDIBits(const DibLayout& layout, const void* bits, TBitmap& bitmap);

}  // namespace folivo
