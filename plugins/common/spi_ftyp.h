/*
 * The file-type box that opens every HEIF and AVIF file ("ftyp": a major
 * brand, a minor version, then compatible brands). Both of those plug-ins
 * tell their files apart by the brands it names.
 */
#ifndef FOLIVO_SPI_FTYP_H
#define FOLIVO_SPI_FTYP_H

#include <stdint.h>
#include <string.h>

/* Only this much of a file is looked at, and a longer file-type box is
   taken for a damaged one: those of real files name a handful of brands.
   Shorter than the smallest box, a file is no such file. */
enum { SPI_FTYP_HEAD_SIZE = 128, SPI_FTYP_SMALLEST = 16 };

/* Whether head opens with a file-type box naming one of `brands` (a string
   of four-letter codes run together) as its major or a compatible brand. */
static inline int spi_ftyp_names_brand(const uint8_t* head, const char* brands) {
    if (memcmp(head + 4, "ftyp", 4) != 0) return 0;
    uint32_t box = (uint32_t)head[0] << 24 | (uint32_t)head[1] << 16 | (uint32_t)head[2] << 8 | head[3];
    if (box < 16 || box > SPI_FTYP_HEAD_SIZE) return 0;
    for (uint32_t at = 8; at + 4 <= box; at += at == 8 ? 8 : 4) {
        for (const char* brand = brands; brand[0]; brand += 4)
            if (memcmp(head + at, brand, 4) == 0) return 1;
    }
    return 0;
}

#endif /* FOLIVO_SPI_FTYP_H */
