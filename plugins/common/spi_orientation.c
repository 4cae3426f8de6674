/*
 * Reduces a quarter-turn count and a mirror to one orientation number, and turns a 24-bit picture
 * by such a number. The turning works backwards from the result: for each upright pixel it asks
 * which stored pixel belongs there, so no target pixel is missed or written twice.
 */
#include "spi_orientation.h"

#include <string.h>

int spi_orientation_of_transforms(int quarter_turns, int mirror) {
    /* Rows: quarter turns anticlockwise; columns: no mirror, top and bottom
       exchanged, left and right exchanged. */
    static const int table[4][3] = {{1, 4, 2}, {8, 5, 7}, {3, 2, 4}, {6, 7, 5}};
    /* The mask keeps the row within 0 to 3, so 5 turns count as 1. One turn with mirror 0 gives
       orientation 5. */
    return table[quarter_turns & 3][mirror == 0 ? 1 : mirror == 1 ? 2 : 0];
}

/* Where the upright pixel (x, y) is in the stored picture of w x h. */
static void stored_place(int orientation, uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint32_t* sx,
                         uint32_t* sy) {
    /* For 5 to 8, x stays below h and y below w. With w = 4, h = 3 and orientation 6, upright (0,
       0) comes from stored (0, 2), the bottom left corner. */
    switch (orientation) {
        case 2: *sx = w - 1 - x; *sy = y; break;
        case 3: *sx = w - 1 - x; *sy = h - 1 - y; break;
        case 4: *sx = x; *sy = h - 1 - y; break;
        case 5: *sx = y; *sy = x; break;
        case 6: *sx = y; *sy = h - 1 - x; break;
        case 7: *sx = w - 1 - y; *sy = h - 1 - x; break;
        case 8: *sx = w - 1 - y; *sy = x; break;
        default: *sx = x; *sy = y; break;
    }
}

int32_t spi_dib24_orient(SpiDib24* dib, int orientation) {
    if (orientation < 2 || orientation > 8) return SPI_OK;
    const int swaps = spi_orientation_swaps_sides(orientation);
    SpiDib24 upright;
    int32_t result = swaps ? spi_dib24_create(&upright, dib->height, dib->width)
                           : spi_dib24_create(&upright, dib->width, dib->height);
    /* dib is still untouched here, so the caller keeps its picture. */
    if (result != SPI_OK) return result;
    for (uint32_t y = 0; y < upright.height; ++y) {
        uint8_t* out = spi_dib24_row(&upright, y);
        if (orientation == 4) { /* whole rows, only their order changes */
            memcpy(out, spi_dib24_row(dib, dib->height - 1 - y), (size_t)dib->width * 3);
            continue;
        }
        for (uint32_t x = 0; x < upright.width; ++x, out += 3) {
            uint32_t sx, sy;
            stored_place(orientation, x, y, dib->width, dib->height, &sx, &sy);
            memcpy(out, spi_dib24_row(dib, sy) + (size_t)sx * 3, 3);
        }
    }
    spi_dib24_discard(dib);
    *dib = upright;
    return SPI_OK;
}
