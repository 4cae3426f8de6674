#pragma once

// Small picture files that declare far bigger pictures than their data can
// fill, and headers of pictures past every size limit, made on the spot for
// the tests and the memory measurements.

#include <cstdint>
#include <string>

namespace folivo::testing {

// 35 bytes: a GIF whose logical screen is side × side and whose only frame
// is one pixel at the top left.
std::string GifHugeScreen(int side);

// A GIF whose one frame declares side × side pixels and holds data for one.
std::string GifHugeFrame(int side);

// A run-length encoded 8-bit bitmap of side × side pixels with about
// `bytes` bytes in all: some runs of 255 pixels, then the end of the picture.
std::string RleBmpHuge(int side, int bytes = 1024);

// An uncompressed 24-bit bitmap header declaring width × height, with no
// pixel rows after it.
std::string BmpHeaderOnly(int width, int height);

// A baseline JPEG of 8 × 8 pixels whose frame header then claims
// width × height; the data is that of the small picture.
std::string JpegClaiming(int width, int height);

// A progressive grey JPEG of 16 × 16 pixels with 694 scans: the DC, then
// each AC coefficient in 11 steps of successive approximation. With
// fewScans, the usual handful of progressive scans instead.
std::string JpegWithManyScans(bool fewScans = false);

// An 8-bit RGB PNG of IHDR, one IDAT of a few deflated bytes and IEND.
// With Adam7 interlacing and side 16384 it is the 68-byte file that
// declares 16384 × 16384.
std::string PngHeaderWithTinyData(std::uint32_t width, std::uint32_t height, bool interlaced);

// The same pictures at their honest size: one pixel each.
std::string OnePixelGif();
std::string OnePixelBmp();
std::string OnePixelJpeg();
std::string OnePixelPng();

}  // namespace folivo::testing
