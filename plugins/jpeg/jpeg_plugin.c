/*
 * JPEG decoder plug-in on libjpeg-turbo, for every JPEG whose name is not
 * ".jpg" (".jpeg", ".jpe", ".jfif", or a JPEG under a wrong name). Rows
 * come out of the library as B, G, R straight into the 24-bit top-down DIB;
 * CMYK and YCCK pictures (Adobe writes them inverted) are converted from
 * CMYK rows. A file that ends early decodes as far as it goes, the rest
 * staying grey as libjpeg fills it; a file far too short for the picture
 * it declares is refused before the picture is allocated.
 */
#include "spi_decoder.h"
#include "spi_colour.h"
#include "spi_exif.h"
#include "spi_jpeg_limits.h"

#include <setjmp.h>
#include <stdio.h> /* jpeglib.h needs FILE */
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>

/* Start of image, then the first byte of the next marker. */
enum { JPEG_SIGNATURE_SIZE = 3 };

typedef struct JpegErrors {
    struct jpeg_error_mgr base;
    jmp_buf jump;
} JpegErrors;

static void jump_on_error(j_common_ptr info) { longjmp(((JpegErrors*)info->err)->jump, 1); }

/* libjpeg would print warnings to stderr; the host only wants the result. */
static void ignore_message(j_common_ptr info, int level) {
    (void)info;
    (void)level;
}

typedef struct JpegDecode {
    struct jpeg_decompress_struct info;
    JpegErrors errors;
    SpiDib24* dib;
    SpiJpegScanLimit scans;
    uint8_t* cmyk; /* one CMYK row */
    const SpiProgress* progress;
} JpegDecode;

static void cmyk_row_to_bgr(uint8_t* bgr, const uint8_t* cmyk, uint32_t width) {
    for (uint32_t x = 0; x < width; ++x, bgr += 3, cmyk += 4) {
        unsigned k = cmyk[3];
        bgr[0] = (uint8_t)(cmyk[2] * k / 255);
        bgr[1] = (uint8_t)(cmyk[1] * k / 255);
        bgr[2] = (uint8_t)(cmyk[0] * k / 255);
    }
}

static int32_t decode_rows(JpegDecode* d, const uint8_t* data, size_t size) {
    j_decompress_ptr info = &d->info;
    jpeg_mem_src(info, data, (unsigned long)size);
    jpeg_read_header(info, TRUE);
    if (spi_picture_size(info->image_width, info->image_height) != SPI_PICTURE_SIZE_OK) return SPI_TOO_LARGE;
    if (!spi_jpeg_header_can_fill(info, info->src->bytes_in_buffer)) return SPI_BROKEN_DATA;
    int cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(info);

    int32_t result = spi_dib24_create(d->dib, info->output_width, info->output_height);
    if (result != SPI_OK) return result;
    if (cmyk) {
        d->cmyk = (uint8_t*)malloc((size_t)info->output_width * 4);
        if (!d->cmyk) return SPI_NO_MEMORY;
    }
    while (info->output_scanline < info->output_height) {
        uint32_t y = info->output_scanline;
        JSAMPROW row = cmyk ? d->cmyk : spi_dib24_row(d->dib, y);
        jpeg_read_scanlines(info, &row, 1);
        if (cmyk) cmyk_row_to_bgr(spi_dib24_row(d->dib, y), d->cmyk, info->output_width);
        if (spi_progress_cancelled(d->progress, (int32_t)y + 1, (int32_t)info->output_height)) return SPI_CANCELLED;
    }
    jpeg_finish_decompress(info);
    return SPI_OK;
}

/* Kept apart from decode_rows so no local variable of the function that
   calls setjmp changes after it. */
static int32_t decode_guarded(JpegDecode* d, const uint8_t* data, size_t size) {
    if (setjmp(d->errors.jump)) return SPI_BROKEN_DATA;
    return decode_rows(d, data, size);
}

/* FF D8 (start of image) and the FF that opens the next marker. */
static int has_jpeg_magic(const uint8_t* head) { return head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF; }

static int32_t decode_jpeg(const uint8_t* data, size_t size, SpiDib24* dib, const SpiProgress* progress) {
    JpegDecode d;
    memset(&d, 0, sizeof d);
    d.dib = dib;
    d.progress = progress;
    d.info.err = jpeg_std_error(&d.errors.base);
    d.errors.base.error_exit = jump_on_error;
    d.errors.base.emit_message = ignore_message;
    jpeg_create_decompress(&d.info);
    spi_jpeg_limit_scans(&d.info, &d.scans);
    int32_t result = decode_guarded(&d, data, size);
    jpeg_destroy_decompress(&d.info);
    free(d.cmyk);
    return result;
}

const SpiDecoder spi_decoder = {
    {"00IN", "Folivo JPEG decoder 1.0", "*.jpeg;*.jpe;*.jfif;*.jpg", "JPEG file"},
    JPEG_SIGNATURE_SIZE,
    has_jpeg_magic,
    decode_jpeg,
    spi_jpeg_orientation,
    spi_jpeg_icc_profile,
};
