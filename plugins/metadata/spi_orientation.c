/*
 * Folds a turn followed by a mirroring into one EXIF number, and maps upright pixels back to
 * stored ones.
 */
#include "spi_orientation.h"

int spi_orientation_of_transforms(int quarter_turns, int mirror) {
    /* Rows: quarter turns anticlockwise; columns: no mirror, top and bottom
       exchanged, left and right exchanged. */
    static const int table[4][3] = {{1, 4, 2}, {8, 5, 7}, {3, 2, 4}, {6, 7, 5}};
    /* The mask drops whole turns, so 5 counts as 1; a mirror other than 0 or 1 means none. */
    return table[quarter_turns & 3][mirror == 0 ? 1 : mirror == 1 ? 2 : 0];
}

void spi_orientation_stored_place(int orientation, uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint32_t* sx,
                                  uint32_t* sy) {
    switch (orientation) {
        case 2: *sx = w - 1 - x; *sy = y; break;
        case 3: *sx = w - 1 - x; *sy = h - 1 - y; break;
        case 4: *sx = x; *sy = h - 1 - y; break;
        /* From here to 8 the sides swap: x must stay below h and y below w. With 4 x 3 stored,
           orientation 6 takes (0, 0) from (0, 2). */
        case 5: *sx = y; *sy = x; break;
        case 6: *sx = y; *sy = h - 1 - x; break;
        case 7: *sx = w - 1 - y; *sy = h - 1 - x; break;
        case 8: *sx = w - 1 - y; *sy = x; break;
        default: *sx = x; *sy = y; break;
    }
}
