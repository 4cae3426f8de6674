/*
 * How large a picture may be, and how much picture the data of a file can
 * fill, for every decoder of ours: the plug-ins, the host's check of what a
 * plug-in hands back and the programs' own BMP and JPEG decoders.
 *
 * A file of a few bytes may declare a picture of hundreds of megapixels. A
 * decoder allocates the picture before it reads the pixel data, so such a
 * file would take that memory (and the time to fill it) before it is found
 * to hold nothing. Each compressed format packs at most so many pixels into
 * one byte of data; a picture larger than its data could fill is refused
 * before anything of its size is allocated, so memory stays in proportion
 * to the file. Small pictures are never refused for this: they cost little
 * whatever the file holds, and a sprite or thumbnail may rightly leave most
 * of itself to the background.
 */
#ifndef FOLIVO_SPI_PICTURE_LIMITS_H
#define FOLIVO_SPI_PICTURE_LIMITS_H

#include <stdint.h>

#include "folivo_spi.h"

/* What the caps on a picture's size say about width x height. Every decoder
   of ours and the host ask this one question, so the caps mean the same
   everywhere. Sides are signed so that a header's negative field is judged,
   not wrapped into a huge one. */
typedef enum SpiPictureSize {
    SPI_PICTURE_SIZE_OK = 0,
    /* A side longer than SPI_MAX_SIDE, or more than SPI_MAX_PIXELS pixels. */
    SPI_PICTURE_SIZE_TOO_LARGE,
    /* Within the caps, but a side is zero or negative: no picture at all. */
    SPI_PICTURE_SIZE_EMPTY
} SpiPictureSize;

/* Too large is answered before empty: a header with a negative width and
   a height past the cap declares too large a picture. The product of two
   sides within SPI_MAX_SIDE cannot overflow, and neither can it at four
   bytes a pixel. */
static inline SpiPictureSize spi_picture_size(int64_t width, int64_t height) {
    if (width > SPI_MAX_SIDE || height > SPI_MAX_SIDE) return SPI_PICTURE_SIZE_TOO_LARGE;
    const int64_t w = width > 0 ? width : 0, h = height > 0 ? height : 0;
    if ((uint64_t)(w * h) > (uint64_t)SPI_MAX_PIXELS) return SPI_PICTURE_SIZE_TOO_LARGE;
    return w > 0 && h > 0 ? SPI_PICTURE_SIZE_OK : SPI_PICTURE_SIZE_EMPTY;
}

/* Up to this many pixels (16 MB at 32 bits a pixel) a picture is decoded
   whatever its data. */
#define SPI_SMALL_PICTURE_PIXELS (2048u * 2048u)

/* The most pixels one byte of data can fill, format by format. */
/* GIF: an LZW code of 12 bits stands for at most 4096 pixels. */
#define SPI_GIF_PIXELS_PER_BYTE 2731u
/* Run-length encoded BMP: two bytes paint a run of at most 255 pixels; a
   picture may leave as much again to the background (row ends, skips). */
#define SPI_RLE_PIXELS_PER_BYTE 255u
/* Deflate (PNG): one byte of data gives at most 1032 bytes of rows. */
#define SPI_DEFLATE_BYTES_PER_BYTE 1032u

/* Whether a picture of `pixels` pixels may be allocated when its data can
   fill at most `fillable` of them. */
static inline int spi_data_can_fill(uint64_t pixels, uint64_t fillable) {
    return pixels <= SPI_SMALL_PICTURE_PIXELS || pixels <= fillable;
}

/* JPEG with Huffman coding spends at least one bit on each 8 x 8 block of
   each component, even in a progressive file. `blocks` is their count over
   all components, `data_bytes` what the file holds after its headers. A
   file cut short decodes grey where its data ends, so a cut file passes as
   long as it could have held the whole picture at that densest coding;
   real pictures spend 20 and more bits on a block. Arithmetic coding has no
   such floor: such a file is held to the size limits alone. */
static inline int spi_jpeg_data_can_fill(uint64_t pixels, uint64_t blocks, uint64_t data_bytes, int arithmetic) {
    return arithmetic || pixels <= SPI_SMALL_PICTURE_PIXELS || data_bytes * 8u >= blocks;
}

#endif /* FOLIVO_SPI_PICTURE_LIMITS_H */
