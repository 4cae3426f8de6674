/*
 * Limits of every JPEG decode of ours: the data floor of
 * spi_picture_limits.h, and a cap on progressive scans.
 */
#ifndef FOLIVO_SPI_JPEG_LIMITS_H
#define FOLIVO_SPI_JPEG_LIMITS_H

#include <stdio.h> /* jpeglib.h needs FILE */
#include <string.h>

#include <jpeglib.h>

#include "spi_picture_limits.h"

/* A progressive file pays a pass over all its blocks for every scan, and a
   file of a few kilobytes can hold thousands of scans: its decode would
   take minutes. Real files have a dozen; libjpeg-turbo advises a cap. */
#define SPI_JPEG_MAX_SCANS 500

typedef struct SpiJpegScanLimit {
    struct jpeg_progress_mgr base;
    int exceeded;
} SpiJpegScanLimit;

/* libjpeg calls this between the scans it reads; past the cap the decode
   fails through the error manager, with `exceeded` set. */
static void spi_jpeg_count_scans(j_common_ptr common) {
    SpiJpegScanLimit* limit = (SpiJpegScanLimit*)common->progress;
    if (common->is_decompressor && ((j_decompress_ptr)common)->input_scan_number > SPI_JPEG_MAX_SCANS) {
        limit->exceeded = 1;
        common->err->msg_code = 0;
        (*common->err->error_exit)(common);
    }
}

static inline void spi_jpeg_limit_scans(j_decompress_ptr info, SpiJpegScanLimit* limit) {
    memset(limit, 0, sizeof *limit);
    limit->base.progress_monitor = spi_jpeg_count_scans;
    info->progress = &limit->base;
}

/* After jpeg_read_header: whether the data can fill the picture.
   data_bytes: what the file holds after the headers read so far. */
static inline int spi_jpeg_header_can_fill(j_decompress_ptr info, uint64_t data_bytes) {
    uint64_t blocks = 0;
    for (int c = 0; c < info->num_components; ++c)
        blocks += (uint64_t)info->comp_info[c].width_in_blocks * info->comp_info[c].height_in_blocks;
    return spi_jpeg_data_can_fill((uint64_t)info->image_width * info->image_height, blocks, data_bytes,
                                  info->arith_code);
}

#endif /* FOLIVO_SPI_JPEG_LIMITS_H */
