/*
 * PNG decoder plug-in. libpng expands every colour type and bit depth to
 * 8-bit samples (16-bit samples scaled and rounded). An opaque picture is
 * read straight into the 24-bit top-down DIB as B, G, R; one with alpha or
 * a transparent colour goes through RGBA rows flattened onto white, grey
 * ones too. The colours are then brought to sRGB from an iCCP profile, or
 * from a gAMA (and cHRM) that says other than sRGB (spi_png_icc_profile). A
 * picture larger than its compressed data could fill is refused before it
 * is allocated.
 */
#include "spi_decoder.h"
#include "spi_colour.h"
#include "spi_exif.h"
#include "spi_picture_limits.h"

#include <png.h>
#include <setjmp.h>
#include <stdlib.h>
#include <string.h>

enum { PNG_SIGNATURE_SIZE = 8 };

typedef struct PngDecode {
    png_structp png;
    png_infop info;
    SpiMemorySource source;
    SpiDib24* dib;
    uint8_t* rgba; /* one row, or the whole picture while passes of an interlaced file add up */
    const SpiProgress* progress;
} PngDecode;

static void read_from_memory(png_structp png, png_bytep out, size_t count) {
    if (spi_memory_read((SpiMemorySource*)png_get_io_ptr(png), out, count) != count)
        png_error(png, "unexpected end of file");
}

/* libpng would print to stderr; the host only wants the result code. */
static void jump_on_error(png_structp png, png_const_charp message) {
    (void)message;
    png_longjmp(png, 1);
}

static void ignore_warning(png_structp png, png_const_charp message) {
    (void)png;
    (void)message;
}

static uint32_t big_endian_32(const uint8_t* p) {
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

/* The bytes of compressed rows in the file: the IDAT chunks up to IEND, as
   far as they are there. */
static uint64_t image_data_bytes(const SpiMemorySource* source) {
    uint64_t total = 0;
    size_t at = PNG_SIGNATURE_SIZE;
    while (source->size - at >= 8) {
        const uint8_t* chunk = source->data + at;
        uint64_t length = big_endian_32(chunk);
        uint64_t present = source->size - at - 8;
        if (memcmp(chunk + 4, "IDAT", 4) == 0) total += length < present ? length : present;
        if (memcmp(chunk + 4, "IEND", 4) == 0 || length + 4 >= present) break;
        at += 12 + (size_t)length;
    }
    return total;
}

/* Whether the compressed rows can hold a picture of this size: every row
   holds width samples of the file's bit depth. */
static int rows_can_fit(PngDecode* d, png_uint_32 width, png_uint_32 height) {
    uint64_t bits = (uint64_t)width * height * png_get_channels(d->png, d->info) * png_get_bit_depth(d->png, d->info);
    uint64_t fillable_bits = image_data_bytes(&d->source) * SPI_DEFLATE_BYTES_PER_BYTE * 8;
    uint64_t pixels = (uint64_t)width * height;
    /* In pixels, as the limit takes them: those the data's bits can give. */
    return spi_data_can_fill(pixels, bits <= fillable_bits ? pixels : fillable_bits * pixels / bits);
}

static int32_t decode_rows(PngDecode* d) {
    png_structp png = d->png;
    png_read_info(png, d->info);
    png_uint_32 width = png_get_image_width(png, d->info);
    png_uint_32 height = png_get_image_height(png, d->info);
    if (spi_picture_size(width, height) != SPI_PICTURE_SIZE_OK) return SPI_TOO_LARGE;
    if (!rows_can_fit(d, width, height)) return SPI_BROKEN_DATA;

    png_byte colour_type = png_get_color_type(png, d->info);
    int transparent = (colour_type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, d->info, PNG_INFO_tRNS);
    png_set_expand(png); /* palette -> RGB, low-bit gray -> 8 bits, tRNS -> alpha */
    /* 16-bit samples are scaled to 8, rounded: 0x12FF is 19, not 18. */
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    if (!transparent) png_set_bgr(png);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, d->info);
    size_t row_bytes = (size_t)width * (transparent ? 4 : 3);
    if (png_get_rowbytes(png, d->info) != row_bytes) return SPI_INTERNAL_ERROR;

    int32_t result = spi_dib24_create(d->dib, width, height);
    if (result != SPI_OK) return result;
    size_t kept_rows = passes > 1 ? height : 1;
    if (transparent) {
        d->rgba = (uint8_t*)calloc(kept_rows, row_bytes);
        if (!d->rgba) return SPI_NO_MEMORY;
    } else if (passes > 1) {
        /* Later passes fill in rows that earlier ones began. */
        memset(d->dib->pixels, 0, d->dib->stride * height);
    }

    for (int pass = 0; pass < passes; ++pass) {
        int last_pass = pass == passes - 1;
        for (png_uint_32 y = 0; y < height; ++y) {
            uint8_t* row = transparent ? d->rgba + (kept_rows > 1 ? row_bytes * y : 0) : spi_dib24_row(d->dib, y);
            png_read_row(png, row, NULL);
            if (!last_pass) continue;
            if (transparent) spi_rgba_row_over_white(spi_dib24_row(d->dib, y), row, width);
            if (spi_progress_cancelled(d->progress, (int32_t)y + 1, (int32_t)height)) return SPI_CANCELLED;
        }
    }
    return SPI_OK;
}

/* Kept apart from decode_rows so no local variable of the function that
   calls setjmp changes after it (they would be indeterminate after a
   longjmp). */
static int32_t decode_guarded(PngDecode* d) {
    if (setjmp(png_jmpbuf(d->png))) return SPI_BROKEN_DATA;
    return decode_rows(d);
}

static int has_png_magic(const uint8_t* head) { return png_sig_cmp(head, 0, PNG_SIGNATURE_SIZE) == 0; }

static int32_t decode_png(const uint8_t* data, size_t size, SpiDib24* dib, const SpiProgress* progress) {
    PngDecode d;
    memset(&d, 0, sizeof d);
    d.source.data = data;
    d.source.size = size;
    d.dib = dib;
    d.progress = progress;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, jump_on_error, ignore_warning);
    if (!d.png) return SPI_NO_MEMORY;
    d.info = png_create_info_struct(d.png);
    if (!d.info) {
        png_destroy_read_struct(&d.png, NULL, NULL);
        return SPI_NO_MEMORY;
    }
    /* Only IHDR, PLTE, tRNS and IDAT make the picture. libpng reads many
       other chunks (text, sPLT, eXIf, pCAL, sCAL, iCCP) whole into a buffer
       of whatever length the chunk claims, so a damaged one would be taken
       as gigabytes to allocate. Skipped, they are read past in small pieces;
       a count of -1 names every chunk libpng knows but those four and IEND. */
    png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_NEVER, NULL, -1);
    png_set_read_fn(d.png, &d.source, read_from_memory);
    int32_t result = decode_guarded(&d);
    png_destroy_read_struct(&d.png, &d.info, NULL);
    free(d.rgba);
    return result;
}

const SpiDecoder spi_decoder = {
    {"00IN", "Folivo PNG decoder 1.0", "*.png", "PNG file"},
    PNG_SIGNATURE_SIZE,
    has_png_magic,
    decode_png,
    spi_png_orientation,
    spi_png_icc_profile,
};
