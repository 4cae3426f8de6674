/*
 * folivo_spi.h - the contract between Folivo/Zelkit and a decoder plug-in.
 *
 * A plug-in is a shared object named "*.spi" placed in the folder "Plug-in"
 * beside the program. The host opens it with dlopen() and looks up these
 * C functions by name:
 *
 *   GetPluginInfo   required   describes the plug-in
 *   IsSupported     optional   "can you decode this?"; never called if absent
 *   GetPicture      optional   decodes a picture; never called if absent
 *   GetPictureInfo  optional   looked up and kept, never called
 *   GetPreview      optional   looked up and kept, never called
 *
 * The calls keep the meanings of the classic 32-bit import-filter interface
 * (API version "00IN"), with pointer-sized arguments where that interface
 * passed a pointer in a 32-bit integer.
 *
 * GetPluginInfo(infono, buf, buflen)
 *   Writes a NUL-terminated string of at most buflen - 1 bytes into buf and
 *   returns its length (the host ignores the result). The host asks, in this
 *   order, for item 0, 1, 3 and 2, each time with a 256-byte buffer and
 *   buflen 255; it does not clear the buffer between the calls.
 *     0  the API version: exactly "00IN" (upper case) or the plug-in is refused
 *     1  a description of the plug-in, e.g. "PNG decoder 1.0"
 *     2  the file mask, e.g. "*.png" (the host upper-cases it)
 *     3  the file type name, e.g. "PNG file"
 *   Text is code page 932 (plain ASCII is fine).
 *
 * IsSupported(filename, head)
 *   filename is NULL: the host always hands over memory. head points to the
 *   start of the file image; at least SPI_HEAD_SIZE bytes are readable (a
 *   shorter file is padded with zeros), so look at magic bytes only.
 *   Returns nonzero when the plug-in can decode the data.
 *
 * GetPicture(buf, len, flag, info, bits, progress, user)
 *   buf/len is the whole file image; flag is SPI_INPUT_MEMORY (1).
 *   On success returns SPI_OK and stores two blocks made by spi_alloc():
 *     *info  an SpiBitmapInfoHeader followed by its colour table
 *            (clrUsed entries, or 1 << bitCount when clrUsed is 0 and
 *            bitCount <= 8; three uint32_t masks instead for
 *            SPI_BITFIELDS)
 *     *bits  the pixel rows: each row padded to a multiple of 4 bytes,
 *            bottom row first when height > 0, top row first when
 *            height < 0
 *   The host owns both blocks from then on and releases them with
 *   spi_free(). On failure return one of the error codes below, leave
 *   *info and *bits untouched and free whatever you allocated.
 *   Call progress(done, total, user) now and then if you like; the host
 *   always answers 0 (go on). A nonzero answer would mean "cancel": return
 *   SPI_CANCELLED then.
 *   Bit counts the host accepts: 1, 4, 8 (with colour table), 16 (5-5-5, or
 *   SPI_BITFIELDS), 24 (B, G, R) and 32 (B, G, R, unused; or SPI_BITFIELDS).
 *   Width and height are at most SPI_MAX_SIDE and the picture at most
 *   SPI_MAX_PIXELS pixels; anything else is treated as a failed decode.
 *
 * Memory blocks
 *   A block is a single malloc() allocation: a small header (magic and size)
 *   followed by the data. Use spi_alloc() to make one, spi_lock() to reach
 *   its data and spi_free() to release one you keep. Because the functions
 *   below are inline and use the C library's malloc() and free(), plug-in and
 *   host agree on them without linking to each other.
 *
 * A complete plug-in ("*.xyz" files: the magic "XYZ!", then a little-endian
 * uint16 width and height, then 24-bit B, G, R pixels top row first):
 *
 *   #include "folivo_spi.h"
 *   #include <string.h>
 *
 *   SPI_EXPORT int32_t GetPluginInfo(int32_t no, char *buf, int32_t len) {
 *       static const char *items[] = {"00IN", "XYZ decoder", "*.xyz", "XYZ"};
 *       if (no < 0 || no > 3 || len <= 0) return 0;
 *       strncpy(buf, items[no], (size_t)len - 1);
 *       buf[len - 1] = '\0';
 *       return (int32_t)strlen(buf);
 *   }
 *
 *   SPI_EXPORT int32_t IsSupported(const char *filename, const void *head) {
 *       (void)filename;
 *       return memcmp(head, "XYZ!", 4) == 0;
 *   }
 *
 *   SPI_EXPORT int32_t GetPicture(const char *buf, intptr_t len, uint32_t flag,
 *                                 SpiHandle *info, SpiHandle *bits,
 *                                 SpiProgressCallback progress, intptr_t user) {
 *       const unsigned char *p = (const unsigned char *)buf;
 *       if (flag != SPI_INPUT_MEMORY) return SPI_NOT_IMPLEMENTED;
 *       if (len < 8 || memcmp(p, "XYZ!", 4) != 0) return SPI_UNKNOWN_FORMAT;
 *       int32_t w = p[4] | p[5] << 8, h = p[6] | p[7] << 8;
 *       size_t stride = ((size_t)w * 3 + 3) & ~(size_t)3;
 *       if (w == 0 || h == 0 || (size_t)len < 8 + (size_t)w * 3 * (size_t)h)
 *           return SPI_BROKEN_DATA;
 *       SpiHandle hi = spi_alloc(sizeof(SpiBitmapInfoHeader));
 *       SpiHandle hb = spi_alloc(stride * (size_t)h);
 *       if (!hi || !hb) { spi_free(hi); spi_free(hb); return SPI_NO_MEMORY; }
 *       SpiBitmapInfoHeader *bi = (SpiBitmapInfoHeader *)spi_lock(hi);
 *       memset(bi, 0, sizeof *bi);
 *       bi->size = sizeof *bi; bi->width = w; bi->height = -h;  // top-down
 *       bi->planes = 1; bi->bitCount = 24; bi->compression = SPI_RGB;
 *       unsigned char *out = (unsigned char *)spi_lock(hb);
 *       for (int32_t y = 0; y < h; ++y) {
 *           memcpy(out + stride * (size_t)y, p + 8 + (size_t)w * 3 * (size_t)y,
 *                  (size_t)w * 3);
 *           if (progress) progress(y + 1, h, user);
 *       }
 *       *info = hi; *bits = hb;
 *       return SPI_OK;
 *   }
 *
 * Build it with: cc -shared -fPIC -o xyz.spi xyz.c
 */
#ifndef FOLIVO_SPI_H
#define FOLIVO_SPI_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#ifdef __cplusplus
#define SPI_EXTERN_C extern "C"
#else
#define SPI_EXTERN_C
#endif
#define SPI_EXPORT SPI_EXTERN_C __attribute__((visibility("default")))

#define SPI_API_VERSION "00IN"
#define SPI_INFO_BUFFER_SIZE 256
#define SPI_HEAD_SIZE 2048
#define SPI_INPUT_MEMORY 1u
#define SPI_MAX_SIDE 32768
#define SPI_MAX_PIXELS (1u << 28) /* 1 GiB at 32 bits a pixel */

/* Results of GetPicture. */
enum {
    SPI_NOT_IMPLEMENTED = -1,
    SPI_OK = 0,
    SPI_CANCELLED = 1,
    SPI_UNKNOWN_FORMAT = 2,
    SPI_BROKEN_DATA = 3,
    SPI_NO_MEMORY = 4,
    SPI_MEMORY_ERROR = 5,
    SPI_READ_ERROR = 6,
    SPI_INTERNAL_ERROR = 8
};

/* SpiBitmapInfoHeader.compression */
#define SPI_RGB 0u
#define SPI_BITFIELDS 3u

/* The 40-byte picture header, laid out like the classic device-independent
   bitmap header, followed in its block by the colour table. */
typedef struct SpiBitmapInfoHeader {
    uint32_t size; /* sizeof(SpiBitmapInfoHeader) = 40 */
    int32_t width;
    int32_t height;       /* > 0 bottom-up rows, < 0 top-down rows */
    uint16_t planes;      /* 1 */
    uint16_t bitCount;    /* 1, 4, 8, 16, 24 or 32 */
    uint32_t compression; /* SPI_RGB or SPI_BITFIELDS */
    uint32_t sizeImage;   /* may be 0 */
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t clrUsed; /* colour-table entries; 0 = all for bitCount <= 8 */
    uint32_t clrImportant;
} SpiBitmapInfoHeader;

/* One colour-table entry. */
typedef struct SpiRgbQuad {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t reserved;
} SpiRgbQuad;

typedef struct SpiBlock* SpiHandle;

typedef int32_t (*SpiProgressCallback)(int32_t done, int32_t total, intptr_t user);

typedef int32_t (*SpiGetPluginInfoFn)(int32_t infono, char* buf, int32_t buflen);
typedef int32_t (*SpiIsSupportedFn)(const char* filename, const void* head);
typedef int32_t (*SpiGetPictureFn)(const char* buf, intptr_t len, uint32_t flag, SpiHandle* info, SpiHandle* bits,
                                   SpiProgressCallback progress, intptr_t user);
/* Looked up, never called; declared for completeness. */
typedef int32_t (*SpiGetPictureInfoFn)(const char* buf, intptr_t len, uint32_t flag, void* pictureInfo);
typedef SpiGetPictureFn SpiGetPreviewFn;

/* --- memory blocks ------------------------------------------------------ */

#define SPI_BLOCK_MAGIC 0x53504931u /* "SPI1" */

struct SpiBlock {
    uint32_t magic;
    uint32_t reserved;
    uint64_t size;
    /* the data follows, aligned to 16 bytes */
};

#define SPI_BLOCK_DATA_OFFSET 16

static inline SpiHandle spi_alloc(size_t size) {
    if (size > SIZE_MAX - SPI_BLOCK_DATA_OFFSET) return NULL;
    struct SpiBlock* b = (struct SpiBlock*)malloc(SPI_BLOCK_DATA_OFFSET + size);
    if (b) {
        b->magic = SPI_BLOCK_MAGIC;
        b->reserved = 0;
        b->size = size;
    }
    return b;
}

/* The data of a block, or NULL for a null or foreign handle. */
static inline void* spi_lock(SpiHandle h) {
    if (!h || h->magic != SPI_BLOCK_MAGIC) return NULL;
    return (char*)h + SPI_BLOCK_DATA_OFFSET;
}

/* The size given to spi_alloc, or 0 for a null or foreign handle. */
static inline size_t spi_size(SpiHandle h) {
    if (!h || h->magic != SPI_BLOCK_MAGIC) return 0;
    return (size_t)h->size;
}

static inline void spi_free(SpiHandle h) {
    if (h) {
        h->magic = 0;
        free(h);
    }
}

#endif /* FOLIVO_SPI_H */
