/*
 * The "XYZ" picture format read by the test plug-in (xyz_test_plugin.c,
 * whose top comment lists its variants and what each mode returns):
 *
 *   offset 0  "XYZ!"
 *          4  mode byte (XyzMode)
 *          5  width, uint16 little-endian
 *          7  height, uint16 little-endian
 *          9  width * height pixels, 3 bytes each: B, G, R; top row first
 *
 * For host tests, xyz_make_file() builds such a file in memory.
 */
#ifndef FOLIVO_XYZ_FORMAT_H
#define FOLIVO_XYZ_FORMAT_H

#include <stdint.h>

#define XYZ_MAGIC "XYZ!"
#define XYZ_MAGIC_SIZE 4
#define XYZ_HEADER_SIZE 9

enum XyzMode {
    XYZ_MODE_DECODE = 0,          /* a correct 24-bit top-down picture */
    XYZ_MODE_FAIL = 1,            /* SPI_BROKEN_DATA */
    XYZ_MODE_BAD_HEADER_SIZE = 2, /* header size field 12 */
    XYZ_MODE_TOO_WIDE = 3,        /* width 100000 */
    XYZ_MODE_SHORT_PIXELS = 4,    /* pixel block one byte short */
    XYZ_MODE_HUGE_TABLE = 5,      /* 8-bit with clrUsed 300 */
    XYZ_MODE_PALETTE8 = 6,        /* valid 8-bit bottom-up */
    XYZ_MODE_PALETTE1 = 7,        /* valid 1-bit bottom-up */
    XYZ_MODE_PALETTE4 = 8,        /* valid 4-bit top-down */
    XYZ_MODE_RGB555 = 9,          /* valid 16-bit 5-5-5 bottom-up */
    XYZ_MODE_RGB32 = 10           /* valid 32-bit top-down */
};

#ifdef __cplusplus
#include <cstddef>
#include <functional>
#include <vector>

/* One pixel of an XYZ file, as colour components. */
struct XyzColor {
    uint8_t r, g, b;
};

/* Builds an XYZ file of width x height pixels whose pixel at (x, y) (y from
   the top) is color(x, y). */
inline std::vector<uint8_t> xyz_make_file(
    uint8_t mode, uint16_t width, uint16_t height, const std::function<XyzColor(int x, int y)>& color = [](int, int) {
        return XyzColor{0, 0, 0};
    }) {
    std::vector<uint8_t> file = {'X',
                                 'Y',
                                 'Z',
                                 '!',
                                 mode,
                                 static_cast<uint8_t>(width & 0xFF),
                                 static_cast<uint8_t>(width >> 8),
                                 static_cast<uint8_t>(height & 0xFF),
                                 static_cast<uint8_t>(height >> 8)};
    file.reserve(XYZ_HEADER_SIZE + std::size_t{width} * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            XyzColor c = color(x, y);
            file.insert(file.end(), {c.b, c.g, c.r});
        }
    }
    return file;
}
#endif

#endif /* FOLIVO_XYZ_FORMAT_H */
