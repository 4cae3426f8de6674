#pragma once

#include <cstdint>
#include <string_view>

#include "core/text/Result.h"

namespace folivo {

class TPathResolver;

struct TPictureSize {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TPictureSize&, const TPictureSize&) = default;
};

// The size a full decode of a ".jpg", ".bmp", ".avif", ".jxl", ".heic",
// ".heif" or ".hif" file (Windows path) would give, read from the file's
// header alone: a JPEG's frame header, a bitmap's information header, the
// boxes of a HEIF or AVIF file that describe its primary picture, a JPEG
// XL codestream's size header; upright, as the decoders turn them. Fails, saying why, for every other name,
// for a header our decoders would refuse, and for a file that is plainly
// too short for the picture it declares. A body that is damaged behind a
// sound header is only found by decoding it.
Result<TPictureSize> ReadPictureSize(std::string_view windowsPath);
// The same, resolving the path through the load's resolver.
Result<TPictureSize> ReadPictureSize(TPathResolver& resolver, std::string_view windowsPath);

// The same for the bytes of a file's beginning; fileSize is the whole
// file's size.
Result<TPictureSize> JpegHeaderSize(std::string_view head, std::uint64_t fileSize);
// A whole file's bytes.
Result<TPictureSize> JpegHeaderSize(std::string_view head);
Result<TPictureSize> BmpHeaderSize(std::string_view head, std::uint64_t fileSize);

}  // namespace folivo
