/*
 * Builds the upright picture in a second buffer, walking its pixels in order and fetching each
 * from its stored place, then puts that buffer in the old one's stead.
 */
#include "spi_dib_orientation.h"

#include <string.h>

int32_t spi_dib24_orient(SpiDib24* dib, int orientation) {
    if (orientation < 2 || orientation > 8) return SPI_OK;
    SpiDib24 upright;
    int32_t result = spi_orientation_swaps_sides(orientation) ? spi_dib24_create(&upright, dib->height, dib->width)
                                                              : spi_dib24_create(&upright, dib->width, dib->height);
    if (result != SPI_OK) return result;
    for (uint32_t y = 0; y < upright.height; ++y) {
        uint8_t* out = spi_dib24_row(&upright, y);
        if (orientation == 4) { /* whole rows, only their order changes */
            memcpy(out, spi_dib24_row(dib, dib->height - 1 - y), (size_t)dib->width * 3);
            continue;
        }
        for (uint32_t x = 0; x < upright.width; ++x, out += 3) {
            uint32_t sx, sy;
            spi_orientation_stored_place(orientation, x, y, dib->width, dib->height, &sx, &sy);
            memcpy(out, spi_dib24_row(dib, sy) + (size_t)sx * 3, 3);
        }
    }
    /* The old blocks are freed only when the copy is complete; dib then takes over upright's
       blocks, so the caller still has one picture to free. */
    spi_dib24_discard(dib);
    *dib = upright;
    return SPI_OK;
}
