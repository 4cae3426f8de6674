/*
 * Orientations, numbered as EXIF numbers them: 1 upright, 2 mirrored left
 * to right, 3 turned half round, 4 mirrored top to bottom, 5 mirrored along
 * the diagonal from the top left, 6 to be turned a quarter clockwise, 7
 * mirrored along the other diagonal, 8 to be turned a quarter anticlockwise.
 * Shared by the plug-ins and the programs' own JPEG decoder.
 */
#ifndef FOLIVO_SPI_ORIENTATION_H
#define FOLIVO_SPI_ORIENTATION_H

#include <stdint.h>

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

/* Where the upright pixel (x, y) lies in the stored picture of w x h.
   Orientation 1 and values out of range (a damaged tag) leave it. */
void spi_orientation_stored_place(int orientation, uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint32_t* sx,
                                  uint32_t* sy);

#ifdef __cplusplus
}
#endif

#endif /* FOLIVO_SPI_ORIENTATION_H */
