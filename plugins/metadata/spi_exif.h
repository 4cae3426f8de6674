/*
 * The EXIF orientation a picture file declares, found where each format
 * keeps its EXIF block: a JPEG's APP1 segment, a PNG's eXIf chunk, a WebP
 * file's EXIF chunk. Every reader stays inside the bytes it is given and
 * answers 1 (upright) when there is no orientation, or one out of range.
 */
#ifndef FOLIVO_SPI_EXIF_H
#define FOLIVO_SPI_EXIF_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The orientation tag of the first image directory of an EXIF (TIFF)
   block. */
int spi_exif_orientation(const uint8_t* tiff, size_t size);

int spi_jpeg_orientation(const uint8_t* file, size_t size);
int spi_png_orientation(const uint8_t* file, size_t size);
int spi_webp_orientation(const uint8_t* file, size_t size);

#ifdef __cplusplus
}
#endif

#endif /* FOLIVO_SPI_EXIF_H */
