/*
 * The data floor of spi_picture_limits.h for a JPEG whose headers libjpeg
 * has read (jpeg_read_header has returned).
 */
#ifndef FOLIVO_SPI_JPEG_LIMITS_H
#define FOLIVO_SPI_JPEG_LIMITS_H

#include <stdio.h> /* jpeglib.h needs FILE */

#include <jpeglib.h>

#include "spi_picture_limits.h"

/* data_bytes: what the file holds after the headers read so far. */
static inline int spi_jpeg_header_can_fill(j_decompress_ptr info, uint64_t data_bytes) {
    uint64_t blocks = 0;
    for (int c = 0; c < info->num_components; ++c)
        blocks += (uint64_t)info->comp_info[c].width_in_blocks * info->comp_info[c].height_in_blocks;
    return spi_jpeg_data_can_fill((uint64_t)info->image_width * info->image_height, blocks, data_bytes,
                                  info->arith_code);
}

#endif /* FOLIVO_SPI_JPEG_LIMITS_H */
