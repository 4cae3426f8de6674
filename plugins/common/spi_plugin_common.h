/*
 * Helpers shared by the decoder plug-ins: answering GetPluginInfo, the caps
 * on picture size, building the 24-bit top-down DIB every decoder hands
 * back, and feeding a file image to a decoder library. Built into each
 * plug-in with hidden visibility, so none of these names leak out of the
 * .spi files.
 */
#ifndef FOLIVO_SPI_PLUGIN_COMMON_H
#define FOLIVO_SPI_PLUGIN_COMMON_H

#include "folivo_spi.h"
#include "spi_picture_limits.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Copies item `no` of `items` (API version, description, mask, type name)
   into buf the way the host expects: NUL-terminated, cut to len - 1 bytes.
   Unknown items and unusable buffers answer 0 and leave buf alone. */
int32_t spi_answer_info(const char* const items[4], int32_t no, char* buf, int32_t len);

/* Pictures over the caps of spi_picture_size() are refused with this code: the file may be
   perfectly good, the host just will not hold a picture that big. */
#define SPI_TOO_LARGE SPI_NO_MEMORY

/* A 24-bit top-down picture being built. GetPicture hands it to the host
   on success and discards it otherwise, so decoders never free it. */
typedef struct SpiDib24 {
    SpiHandle info;
    SpiHandle bits;
    uint8_t* pixels;
    size_t stride;
    uint32_t width;
    uint32_t height;
} SpiDib24;

/* Allocates both blocks, filled white so that anything a decoder leaves
   uncovered (e.g. outside a GIF frame) reads as background. Returns SPI_OK,
   SPI_TOO_LARGE, SPI_BROKEN_DATA (zero size) or SPI_NO_MEMORY; on failure
   nothing stays allocated. */
int32_t spi_dib24_create(SpiDib24* dib, uint32_t width, uint32_t height);

static inline uint8_t* spi_dib24_row(const SpiDib24* dib, uint32_t y) { return dib->pixels + dib->stride * y; }

/* Paints every pixel white; spi_dib24_create leaves them undefined, since
   most decoders write every row anyway. */
void spi_dib24_fill_white(SpiDib24* dib);

/* Frees whatever spi_dib24_create() made; safe on a zeroed or freed dib. */
void spi_dib24_discard(SpiDib24* dib);

/* Gives both blocks to the host (GetPicture's info and bits). */
void spi_dib24_hand_over(SpiDib24* dib, SpiHandle* info, SpiHandle* bits);

/* Composites one 8-bit colour sample with coverage `alpha` over white,
   rounding to nearest. Gamma is deliberately ignored: the host shows the
   file's samples as they are. */
static inline uint8_t spi_over_white(uint32_t sample, uint32_t alpha) {
    return (uint8_t)((alpha * sample + (255u - alpha) * 255u + 127u) / 255u);
}

/* Writes `width` R,G,B,A pixels as B,G,R flattened onto white. */
void spi_rgba_row_over_white(uint8_t* bgr, const uint8_t* rgba, uint32_t width);

/* The host's progress callback (may be NULL) and its user value. */
typedef struct SpiProgress {
    SpiProgressCallback callback;
    intptr_t user;
} SpiProgress;

/* Brings dib's colours to sRGB from the ICC profile (icc, size) when there
   is one; nothing changes without one, or when lcms2 refuses it. */
void spi_dib24_profile_to_srgb(SpiDib24* dib, const uint8_t* icc, size_t size);

/* Makes dib from a whole picture of R,G,B,A rows `stride` bytes apart,
   flattened onto white, reporting progress row by row. */
int32_t spi_dib24_from_rgba(SpiDib24* dib, const uint8_t* rgba, uint32_t width, uint32_t height, size_t stride,
                            const SpiProgress* progress);

/* Reports progress if the host gave a callback; nonzero means the host
   asked to cancel and the decoder must return SPI_CANCELLED. */
int spi_progress_cancelled(const SpiProgress* progress, int32_t done, int32_t total);

/* A file image in memory being read front to back by a decoder library. */
typedef struct SpiMemorySource {
    const uint8_t* data;
    size_t size;
    size_t pos;
} SpiMemorySource;

/* Copies up to `count` next bytes to out; returns how many there were. */
size_t spi_memory_read(SpiMemorySource* src, void* out, size_t count);

#ifdef __cplusplus
}
#endif

#endif /* FOLIVO_SPI_PLUGIN_COMMON_H */
