#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/text/Result.h"

namespace folivo {

// A Windows or OS/2 bitmap file's header, rebuilt in the layout the DIB
// reader takes and checked by it against the file's size. Whatever the
// decoder would refuse is refused here, so the size a header gives is
// always the size a decode gives.
struct BmpHeader {
    // The rebuilt header, its colour masks and a colour table of zeros for
    // the decoder to fill from the file.
    std::vector<std::uint8_t> info;
    std::size_t paletteAt = 0;         // where the file's colour table starts, after any masks
    std::size_t paletteEntrySize = 4;  // 3 in an OS/2 file
    std::size_t colours = 0;
    std::uint32_t bitsOffset = 0;
    bool rle = false;   // run-length rows, expanded to one index a byte
    bool rle4 = false;  // four bits a pixel in the runs
    std::uint32_t alphaMask = 0;
    // The bytes the pixel reader is given: the rest of the file, or the
    // expanded rows of a run-length picture.
    std::size_t pixelBytes = 0;
    std::size_t rleStride = 0;  // the bytes of an expanded run-length row
    int width = 0;
    int height = 0;  // always positive
};

// Reads the header from a file's first bytes (head; the whole file or at
// least kBmpHeaderBytes of it) and the whole file's size.
Result<BmpHeader> ReadBmpHeader(std::string_view head, std::uint64_t fileSize);

// Enough of a file's beginning for every header form: the 14-byte file
// header, 40 bytes of information header, and the colour and alpha masks
// that follow it or lie within a longer one.
inline constexpr std::size_t kBmpHeaderBytes = 14 + 40 + 16;

// Why a damaged bitmap file cannot be read, for the user.
Error BmpDamaged(const char* why);

}  // namespace folivo
