/*
 * Turning a decoded picture upright. Orientations are numbered as EXIF
 * numbers them: 1 upright, 2 mirrored left to right, 3 turned half round,
 * 4 mirrored top to bottom, 5 mirrored along the diagonal from the top left,
 * 6 to be turned a quarter clockwise, 7 mirrored along the other diagonal,
 * 8 to be turned a quarter anticlockwise.
 */
#ifndef FOLIVO_SPI_ORIENTATION_H
#define FOLIVO_SPI_ORIENTATION_H

#include "spi_plugin_common.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Whether an orientation turns the picture on its side (5 to 8): the
   upright picture's width is the stored height. */
static inline int spi_orientation_swaps_sides(int orientation) { return orientation >= 5 && orientation <= 8; }

/* The orientation of a HEIF or AVIF picture's transforms, applied in the
   order the format lays down: first turned `quarter_turns` times a quarter
   anticlockwise ('irot'), then mirrored ('imir': mirror 0 exchanges top and
   bottom, 1 left and right, -1 none). */
int spi_orientation_of_transforms(int quarter_turns, int mirror);

/* Makes dib upright. Orientation 1 and values out of range (a damaged tag)
   leave it as it is. Returns SPI_OK or SPI_NO_MEMORY; on failure the dib
   is kept unturned. */
int32_t spi_dib24_orient(SpiDib24* dib, int orientation);

#ifdef __cplusplus
}
#endif

#endif /* FOLIVO_SPI_ORIENTATION_H */
