/*
 * A decoder plug-in for the host's own tests. It reads the tiny "XYZ"
 * format (see xyz_format.h) and, driven by the file's mode byte, returns
 * either a correct picture in one of the DIB layouts the host accepts or a
 * deliberately bad answer the host must refuse.
 *
 * Variants, each built from this file with compile definitions into
 * ${CMAKE_BINARY_DIR}/test-plugins/<variant>/<variant>.spi (the CMake target
 * folivo_test_plugins gives FOLIVO_TEST_PLUGIN_DIR and xyz_format.h):
 *   xyz            item 0 "00IN", 1 "XYZ test decoder", 2 "*.xyz", 3 "T"
 *   xyz_second     as xyz, item 1 "XYZ second decoder"; in mode 0 every
 *                  pixel comes out as R,G,B = (1,2,3), i.e. bytes 3,2,1
 *   lowercase      as xyz, item 0 "00in" (the host must refuse it)
 *   no_getpicture  as xyz without the GetPicture export
 *   no_issupported as xyz without the IsSupported export
 *   no_info        as xyz without the GetPluginInfo export
 *   progress       as xyz, and GetPicture calls progress(1, 2) then
 *                  progress(2, 2) (if the callback is non-null) before
 *                  answering; a nonzero answer gives SPI_CANCELLED
 *   foreign_info   as xyz, but a successful GetPicture hands back, in place
 *                  of the info block, a handle spi_alloc never made (static
 *                  memory without the block magic)
 *   foreign_bits   the same for the pixel block
 *   same_block     as xyz, but both results are the one info block
 * plus test-plugins/notamodule/broken.spi, a text file, for load failures.
 * No other variant calls the progress callback.
 *
 * Every variant also exports
 *   int32_t XyzCallCount(void)       IsSupported + GetPicture calls so far
 *   void    XyzResetCallCount(void)
 * so a test can prove that no plug-in was asked anything. The count lives
 * in the loaded module: it starts at 0 again when the module is unloaded.
 *
 * IsSupported: nonzero exactly when the head starts with "XYZ!".
 *
 * GetPicture: SPI_NOT_IMPLEMENTED if flag != SPI_INPUT_MEMORY;
 * SPI_UNKNOWN_FORMAT without the magic, with fewer than 9 bytes or with a
 * mode over 10; SPI_BROKEN_DATA for width or height 0. Then, by mode
 * (W, H from the file; x counts from the left, y from the top row, both
 * from 0; "bottom-up" means height > 0 in the header):
 *   0  valid 24-bit top-down (height -H) DIB of the file's pixels
 *      (SPI_BROKEN_DATA if the file holds fewer than W*H*3 pixel bytes)
 *   1  SPI_BROKEN_DATA
 *   2  as 0 with pixels all zero, but header size field 12
 *   3  24-bit top-down DIB with width 100000 (over SPI_MAX_SIDE), height
 *      -H, and a pixel block big enough for that size (all zero)
 *   4  24-bit top-down W x H header, pixel block one byte shorter than
 *      the rows need
 *   5  8-bit top-down W x H with clrUsed 300: the info block holds only
 *      256 table entries, and 300 is more than 8 bits allow
 * Valid DIBs whose pixels are derived from x and y alone (pixel bytes in
 * the file are not read):
 *   6  8-bit, bottom-up, clrUsed 0 (256 entries); entry i is
 *      R,G,B = (i, 255 - i, 0); pixel value x % 256, so the colour at
 *      (x, y) is R = x % 256, G = 255 - x % 256, B = 0
 *   7  1-bit, bottom-up, clrUsed 2; entry 0 black, entry 1 white; pixel
 *      value (x + y) % 2, so (0, 0) is black and the picture a checkerboard
 *   8  4-bit, top-down, clrUsed 0 (16 entries); entry i is
 *      R,G,B = (17 i, 17 i, 255 - 17 i); pixel value (x + y) % 16
 *   9  16-bit 5-5-5 (SPI_RGB), bottom-up; each pixel the little-endian
 *      uint16 (r << 10) | (g << 5) | b with r = x % 32, g = y % 32, b = 31
 *  10  32-bit (SPI_RGB), top-down; bytes B,G,R,X = x % 256, y % 256,
 *      (x + y) % 256, 0
 * Unused row padding is zero in every layout.
 */
#include "folivo_spi.h"
#include "xyz_format.h"

#include <string.h>

#ifndef XYZ_API_VERSION
#define XYZ_API_VERSION "00IN"
#endif
#ifndef XYZ_DESCRIPTION
#define XYZ_DESCRIPTION "XYZ test decoder"
#endif

static int32_t call_count;

SPI_EXPORT int32_t XyzCallCount(void) { return call_count; }

SPI_EXPORT void XyzResetCallCount(void) { call_count = 0; }

#ifndef XYZ_NO_INFO
SPI_EXPORT int32_t GetPluginInfo(int32_t no, char* buf, int32_t len) {
    static const char* const items[4] = {XYZ_API_VERSION, XYZ_DESCRIPTION, "*.xyz", "T"};
    if (no < 0 || no > 3 || !buf || len <= 0) return 0;
    strncpy(buf, items[no], (size_t)len - 1);
    buf[len - 1] = '\0';
    return (int32_t)strlen(buf);
}
#endif

#ifndef XYZ_NO_ISSUPPORTED
SPI_EXPORT int32_t IsSupported(const char* filename, const void* head) {
    (void)filename;
    ++call_count;
    return head && memcmp(head, XYZ_MAGIC, XYZ_MAGIC_SIZE) == 0;
}
#endif

#ifndef XYZ_NO_GETPICTURE

static size_t row_stride(uint32_t width, uint32_t bit_count) { return (((size_t)width * bit_count + 31) / 32) * 4; }

/* Allocates the header block (with room for `table_entries` colour-table
   entries) and a zeroed pixel block of `bits_size` bytes. */
static int32_t make_blocks(int32_t width, int32_t height, uint16_t bit_count, uint32_t table_entries, size_t bits_size,
                           SpiHandle* info, SpiHandle* bits) {
    SpiHandle hi = spi_alloc(sizeof(SpiBitmapInfoHeader) + table_entries * sizeof(SpiRgbQuad));
    SpiHandle hb = spi_alloc(bits_size);
    if (!hi || !hb) {
        spi_free(hi);
        spi_free(hb);
        return SPI_NO_MEMORY;
    }
    SpiBitmapInfoHeader* bi = (SpiBitmapInfoHeader*)spi_lock(hi);
    memset(bi, 0, spi_size(hi));
    bi->size = sizeof *bi;
    bi->width = width;
    bi->height = height;
    bi->planes = 1;
    bi->bitCount = bit_count;
    bi->compression = SPI_RGB;
    memset(spi_lock(hb), 0, bits_size);
    *info = hi;
    *bits = hb;
    return SPI_OK;
}

static SpiBitmapInfoHeader* header_of(SpiHandle info) { return (SpiBitmapInfoHeader*)spi_lock(info); }

static SpiRgbQuad* table_of(SpiHandle info) { return (SpiRgbQuad*)(header_of(info) + 1); }

static void set_entry(SpiRgbQuad* entry, uint8_t r, uint8_t g, uint8_t b) {
    entry->red = r;
    entry->green = g;
    entry->blue = b;
    entry->reserved = 0;
}

/* Row of the pixel block holding picture row y (counted from the top). */
static uint8_t* row_at(SpiHandle bits, size_t stride, uint32_t h, uint32_t y, int bottom_up) {
    return (uint8_t*)spi_lock(bits) + stride * (bottom_up ? h - 1 - y : y);
}

static int32_t decode_pixels(const uint8_t* p, size_t len, uint32_t w, uint32_t h, SpiHandle* info, SpiHandle* bits) {
    size_t stride = row_stride(w, 24);
    if (len < XYZ_HEADER_SIZE + (size_t)w * 3 * h) return SPI_BROKEN_DATA;
    int32_t r = make_blocks((int32_t)w, -(int32_t)h, 24, 0, stride * h, info, bits);
    if (r != SPI_OK) return r;
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* row = row_at(*bits, stride, h, y, 0);
#ifdef XYZ_FILL_123
        for (uint32_t x = 0; x < w; ++x) {
            row[3 * x] = 3;
            row[3 * x + 1] = 2;
            row[3 * x + 2] = 1;
        }
#else
        memcpy(row, p + XYZ_HEADER_SIZE + (size_t)w * 3 * y, (size_t)w * 3);
#endif
    }
    (void)p;
    return SPI_OK;
}

/* One of the valid layouts of modes 6 to 10: how its table and pixels are
   derived from the entry index and from x and y. */
typedef struct Layout {
    uint16_t bit_count;
    int bottom_up;
    uint32_t table_entries; /* written to the info block */
    uint32_t clr_used;      /* stated in the header */
    void (*entry)(SpiRgbQuad* entry, int i);
    void (*pixel)(uint8_t* row, uint32_t x, uint32_t y);
} Layout;

static void ramp_entry(SpiRgbQuad* e, int i) { set_entry(e, (uint8_t)i, (uint8_t)(255 - i), 0); }

static void black_white_entry(SpiRgbQuad* e, int i) {
    uint8_t v = i ? 255 : 0;
    set_entry(e, v, v, v);
}

static void gray_blue_entry(SpiRgbQuad* e, int i) {
    set_entry(e, (uint8_t)(17 * i), (uint8_t)(17 * i), (uint8_t)(255 - 17 * i));
}

static void palette8_pixel(uint8_t* row, uint32_t x, uint32_t y) {
    (void)y;
    row[x] = (uint8_t)(x % 256);
}

static void palette1_pixel(uint8_t* row, uint32_t x, uint32_t y) {
    if ((x + y) % 2) row[x / 8] |= (uint8_t)(0x80 >> (x % 8));
}

static void palette4_pixel(uint8_t* row, uint32_t x, uint32_t y) {
    uint8_t value = (uint8_t)((x + y) % 16);
    row[x / 2] |= (uint8_t)(x % 2 ? value : value << 4);
}

static void rgb555_pixel(uint8_t* row, uint32_t x, uint32_t y) {
    uint16_t v = (uint16_t)((x % 32) << 10 | (y % 32) << 5 | 31);
    row[2 * x] = (uint8_t)(v & 0xFF);
    row[2 * x + 1] = (uint8_t)(v >> 8);
}

static void rgb32_pixel(uint8_t* row, uint32_t x, uint32_t y) {
    row[4 * x] = (uint8_t)(x % 256);
    row[4 * x + 1] = (uint8_t)(y % 256);
    row[4 * x + 2] = (uint8_t)((x + y) % 256);
}

static const Layout kLayouts[] = {
    /* XYZ_MODE_PALETTE8 */ {8, 1, 256, 0, ramp_entry, palette8_pixel},
    /* XYZ_MODE_PALETTE1 */ {1, 1, 2, 2, black_white_entry, palette1_pixel},
    /* XYZ_MODE_PALETTE4 */ {4, 0, 16, 0, gray_blue_entry, palette4_pixel},
    /* XYZ_MODE_RGB555 */ {16, 1, 0, 0, NULL, rgb555_pixel},
    /* XYZ_MODE_RGB32 */ {32, 0, 0, 0, NULL, rgb32_pixel},
};

static int32_t make_layout(const Layout* layout, uint32_t w, uint32_t h, SpiHandle* info, SpiHandle* bits) {
    size_t stride = row_stride(w, layout->bit_count);
    int32_t height = layout->bottom_up ? (int32_t)h : -(int32_t)h;
    int32_t r = make_blocks((int32_t)w, height, layout->bit_count, layout->table_entries, stride * h, info, bits);
    if (r != SPI_OK) return r;
    header_of(*info)->clrUsed = layout->clr_used;
    for (uint32_t i = 0; i < layout->table_entries; ++i) layout->entry(&table_of(*info)[i], (int)i);
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* row = row_at(*bits, stride, h, y, layout->bottom_up);
        for (uint32_t x = 0; x < w; ++x) layout->pixel(row, x, y);
    }
    return SPI_OK;
}

static int32_t answer(const uint8_t* p, size_t len, SpiHandle* info, SpiHandle* bits) {
    uint8_t mode = p[XYZ_MAGIC_SIZE];
    uint32_t w = p[5] | (uint32_t)p[6] << 8;
    uint32_t h = p[7] | (uint32_t)p[8] << 8;
    if (mode > XYZ_MODE_RGB32) return SPI_UNKNOWN_FORMAT;
    if (w == 0 || h == 0) return SPI_BROKEN_DATA;
    int32_t r;
    switch (mode) {
        case XYZ_MODE_DECODE:
            return decode_pixels(p, len, w, h, info, bits);
        case XYZ_MODE_FAIL:
            return SPI_BROKEN_DATA;
        case XYZ_MODE_BAD_HEADER_SIZE:
            r = make_blocks((int32_t)w, -(int32_t)h, 24, 0, row_stride(w, 24) * h, info, bits);
            if (r == SPI_OK) header_of(*info)->size = 12;
            return r;
        case XYZ_MODE_TOO_WIDE:
            return make_blocks(100000, -(int32_t)h, 24, 0, row_stride(100000, 24) * h, info, bits);
        case XYZ_MODE_SHORT_PIXELS:
            return make_blocks((int32_t)w, -(int32_t)h, 24, 0, row_stride(w, 24) * h - 1, info, bits);
        case XYZ_MODE_HUGE_TABLE:
            r = make_blocks((int32_t)w, -(int32_t)h, 8, 256, row_stride(w, 8) * h, info, bits);
            if (r == SPI_OK) header_of(*info)->clrUsed = 300;
            return r;
        default:
            return make_layout(&kLayouts[mode - XYZ_MODE_PALETTE8], w, h, info, bits);
    }
}

SPI_EXPORT int32_t GetPicture(const char* buf, intptr_t len, uint32_t flag, SpiHandle* info, SpiHandle* bits,
                              SpiProgressCallback progress, intptr_t user) {
    ++call_count;
    if (flag != SPI_INPUT_MEMORY) return SPI_NOT_IMPLEMENTED;
    if (!buf || len < XYZ_HEADER_SIZE || memcmp(buf, XYZ_MAGIC, XYZ_MAGIC_SIZE) != 0) return SPI_UNKNOWN_FORMAT;
#ifdef XYZ_REPORT_PROGRESS
    if (progress && (progress(1, 2, user) != 0 || progress(2, 2, user) != 0)) return SPI_CANCELLED;
#else
    (void)progress;
    (void)user;
#endif
    SpiHandle hi = NULL, hb = NULL;
    int32_t r = answer((const uint8_t*)buf, (size_t)len, &hi, &hb);
    if (r == SPI_OK) {
        *info = hi;
        *bits = hb;
#if defined(XYZ_FOREIGN_INFO) || defined(XYZ_FOREIGN_BITS)
        /* Zeroed static memory: readable, but no block magic and never
           allocated, so freeing it would crash the caller. */
        static struct SpiBlock foreign[1];
#ifdef XYZ_FOREIGN_INFO
        spi_free(hi);
        *info = &foreign[0];
#else
        spi_free(hb);
        *bits = &foreign[0];
#endif
#elif defined(XYZ_SAME_BLOCK)
        spi_free(hb);
        *bits = hi;
#endif
    }
    return r;
}
#endif /* XYZ_NO_GETPICTURE */
