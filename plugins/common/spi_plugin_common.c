/*
 * Carries a picture from decoder output to the host's two memory blocks. A dib is created first,
 * then filled row by row and colour-corrected in its own pixels, and at the end either handed over
 * or discarded; both of those zero the struct, so it never keeps handles it no longer owns.
 */
#include "spi_plugin_common.h"

#include "spi_colour.h"

#include <string.h>

int32_t spi_answer_info(const char* const items[4], int32_t no, char* buf, int32_t len) {
    if (no < 0 || no > 3 || !buf || len <= 0) return 0;
    size_t room = (size_t)len - 1;
    size_t n = strlen(items[no]);
    /* With len 5, "GIF file" becomes "GIF " and the answer is 4, the ending NUL not counted. */
    if (n > room) n = room;
    memcpy(buf, items[no], n);
    buf[n] = '\0';
    return (int32_t)n;
}

int32_t spi_dib24_create(SpiDib24* dib, uint32_t width, uint32_t height) {
    /* Zeroed before any check, so that a caller may discard dib after every kind of failure. */
    memset(dib, 0, sizeof *dib);
    if (width == 0 || height == 0) return SPI_BROKEN_DATA;
    if (spi_picture_size(width, height) != SPI_PICTURE_SIZE_OK) return SPI_TOO_LARGE;
    /* Rows are padded to a multiple of 4 bytes: width 5 needs 15 and takes 16. */
    size_t stride = ((size_t)width * 3 + 3) & ~(size_t)3;
    dib->info = spi_alloc(sizeof(SpiBitmapInfoHeader));
    dib->bits = spi_alloc(stride * height);
    /* One block may have been allocated although the other was not; discarding covers both cases. */
    if (!dib->info || !dib->bits) {
        spi_dib24_discard(dib);
        return SPI_NO_MEMORY;
    }
    SpiBitmapInfoHeader* bi = (SpiBitmapInfoHeader*)spi_lock(dib->info);
    memset(bi, 0, sizeof *bi);
    bi->size = sizeof *bi;
    bi->width = (int32_t)width;
    bi->height = -(int32_t)height; /* top-down: rows come out of the decoders in that order */
    bi->planes = 1;
    bi->bitCount = 24;
    bi->compression = SPI_RGB;
    bi->sizeImage = (uint32_t)(stride * height);
    dib->pixels = (uint8_t*)spi_lock(dib->bits);
    dib->stride = stride;
    dib->width = width;
    dib->height = height;
    return SPI_OK;
}

void spi_dib24_fill_white(SpiDib24* dib) { memset(dib->pixels, 0xFF, dib->stride * dib->height); }

void spi_dib24_discard(SpiDib24* dib) {
    spi_free(dib->info);
    spi_free(dib->bits);
    memset(dib, 0, sizeof *dib);
}

void spi_dib24_hand_over(SpiDib24* dib, SpiHandle* info, SpiHandle* bits) {
    *info = dib->info;
    *bits = dib->bits;
    /* Forgetting the handles keeps a later discard from freeing what the host now owns. */
    memset(dib, 0, sizeof *dib);
}

size_t spi_memory_read(SpiMemorySource* src, void* out, size_t count) {
    /* Relies on pos never passing size, which the cut below ensures; at the end of the data the
       answer is 0. */
    size_t left = src->size - src->pos;
    if (count > left) count = left;
    memcpy(out, src->data + src->pos, count);
    src->pos += count;
    return count;
}

void spi_rgba_row_over_white(uint8_t* bgr, const uint8_t* rgba, uint32_t width) {
    for (uint32_t x = 0; x < width; ++x, bgr += 3, rgba += 4) {
        uint32_t a = rgba[3];
        /* Red and blue change places here. A black sample with alpha 128 comes out as 127. */
        bgr[0] = spi_over_white(rgba[2], a);
        bgr[1] = spi_over_white(rgba[1], a);
        bgr[2] = spi_over_white(rgba[0], a);
    }
}

int spi_progress_cancelled(const SpiProgress* progress, int32_t done, int32_t total) {
    return progress->callback && progress->callback(done, total, progress->user) != 0;
}

int32_t spi_dib24_from_rgba(SpiDib24* dib, const uint8_t* rgba, uint32_t width, uint32_t height, size_t stride,
                            const SpiProgress* progress) {
    int32_t result = spi_dib24_create(dib, width, height);
    if (result != SPI_OK) return result;
    for (uint32_t y = 0; y < height; ++y) {
        spi_rgba_row_over_white(spi_dib24_row(dib, y), rgba + stride * y, width);
        /* On cancelling, the half-filled dib stays allocated for the caller to discard. */
        if (spi_progress_cancelled(progress, (int32_t)y + 1, (int32_t)height)) return SPI_CANCELLED;
    }
    return SPI_OK;
}

void spi_dib24_profile_to_srgb(SpiDib24* dib, const uint8_t* icc, size_t size) {
    spi_colour_to_srgb(icc, size, SPI_LAYOUT_BGR, dib->pixels, dib->width, dib->height, dib->stride);
}
