#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/image/Bitmap.h"
#include "core/text/Result.h"

namespace folivo {

// Decodes a JPEG file with libjpeg-turbo. scaleDenominator 2, 4 or 8 has the
// decoder itself shrink the picture (DCT scaling), far faster than decoding
// whole and shrinking after; the bitmap then holds the scaled size, rounded
// up. A file the library cannot decode fails, saying why; a file that ends
// early decodes as far as it goes. The bitmap is only changed on success.
Status DecodeJpeg(std::string_view file, TBitmap& bitmap, int scaleDenominator = 1);

// Decodes a JPEG file shrunk to scaleX × scaleY of its size (each side
// rounded up, never enlarged): at the smallest DCT scale still at least
// twice that large (so every pixel made is an average of several), and
// area averaged the rest of the way row by row as the decoder gives
// them, so the picture is never held at its decoded size. Gives the
// picture's size in the file; fails and keeps the bitmap as DecodeJpeg does.
Result<std::pair<int, int>> DecodeJpegShrunk(std::string_view file, TBitmap& bitmap, double scaleX, double scaleY);

// A part of a JPEG picture to make: the rectangle left..right × top..bottom
// of its full-size pixels, shrunk by area averaging to width × height.
struct JpegPart {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width = 0, height = 0;
};

// Decodes a JPEG file once for several parts of it, each shrunk as the
// decoder gives its rows, so that the picture is never held whole: at the
// smallest DCT scale that still holds every part at twice its size with
// its edges on whole scaled pixels (as DecodeJpeg decodes at that scale).
// Fails as DecodeJpeg does, and for a part outside the picture or larger
// than its rectangle.
Result<std::vector<TBitmap>> DecodeJpegParts(std::string_view file, std::span<const JpegPart> parts);

// The size of a JPEG picture, read from its header alone.
Result<std::pair<int, int>> JpegSize(std::string_view file);

// The same from the first bytes of a file of fileSize bytes, failing as the
// decoder would for a file far too short for the picture it declares.
Result<std::pair<int, int>> JpegHeadSize(std::string_view head, std::uint64_t fileSize);

}  // namespace folivo
