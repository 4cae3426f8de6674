/* Finding the ICC profile a picture file embeds (see spi_colour.h). */
#include "spi_colour.h"

#include <stdlib.h>
#include <string.h>
#include <zlib.h>

/* Larger profiles are taken for damaged ones: real ones are a few
   kilobytes, a few hundred at most with large lookup tables. */
enum { MOST_PROFILE_BYTES = 4 << 20, JPEG_ICC_HEADER = 14 };

static uint32_t big_endian_32(const uint8_t* p) {
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

static uint8_t* copy_of(const uint8_t* bytes, size_t size, size_t* out_size) {
    *out_size = 0;
    if (size == 0 || size > MOST_PROFILE_BYTES) return NULL;
    uint8_t* copy = (uint8_t*)malloc(size);
    if (copy) {
        memcpy(copy, bytes, size);
        *out_size = size;
    }
    return copy;
}

uint8_t* spi_jpeg_icc_profile(const uint8_t* file, size_t size, size_t* icc_size) {
    *icc_size = 0;
    if (size < 4 || file[0] != 0xFF || file[1] != 0xD8) return NULL;
    /* The segments' places, by sequence number (1 to 255). */
    size_t at_of[256] = {0}, length_of[256] = {0};
    unsigned count = 0;
    size_t total = 0;
    size_t at = 2;
    while (at + 4 <= size && file[at] == 0xFF) {
        uint8_t marker = file[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) break;
        size_t length = (size_t)file[at + 2] << 8 | file[at + 3];
        if (length < 2 || at + 2 + length > size) break;
        const uint8_t* body = file + at + 4;
        if (marker == 0xE2 && length >= 2 + JPEG_ICC_HEADER && memcmp(body, "ICC_PROFILE\0", 12) == 0) {
            unsigned sequence = body[12];
            if (sequence == 0 || (count != 0 && body[13] != count)) return NULL;
            count = body[13];
            if (sequence > count || length_of[sequence] != 0) return NULL;
            at_of[sequence] = at + 4 + JPEG_ICC_HEADER;
            length_of[sequence] = length - 2 - JPEG_ICC_HEADER;
            total += length_of[sequence];
        }
        at += 2 + length;
    }
    if (count == 0 || total == 0 || total > MOST_PROFILE_BYTES) return NULL;
    for (unsigned i = 1; i <= count; ++i)
        if (length_of[i] == 0) return NULL; /* a segment is missing */
    uint8_t* profile = (uint8_t*)malloc(total);
    if (!profile) return NULL;
    size_t filled = 0;
    for (unsigned i = 1; i <= count; ++i) {
        memcpy(profile + filled, file + at_of[i], length_of[i]);
        filled += length_of[i];
    }
    *icc_size = total;
    return profile;
}

/* The inflated bytes of a zlib stream, up to the most a profile may be. */
static uint8_t* inflated(const uint8_t* data, size_t size, size_t* out_size) {
    *out_size = 0;
    size_t room = 64 * 1024;
    uint8_t* out = NULL;
    z_stream z;
    memset(&z, 0, sizeof z);
    if (inflateInit(&z) != Z_OK) return NULL;
    z.next_in = (Bytef*)data;
    z.avail_in = (uInt)size;
    int status = Z_OK;
    while (status == Z_OK && room <= MOST_PROFILE_BYTES) {
        uint8_t* grown = (uint8_t*)realloc(out, room);
        if (!grown) break;
        out = grown;
        z.next_out = out + z.total_out;
        z.avail_out = (uInt)(room - z.total_out);
        status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_OK || status == Z_BUF_ERROR) {
            if (z.avail_out != 0) break; /* the data ended early */
            status = Z_OK;
            room *= 2;
        }
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END) {
        free(out);
        return NULL;
    }
    *out_size = z.total_out;
    return out;
}

/* Whether a PNG's gAMA and cHRM say no more than sRGB does: gamma within
   5% of 1/2.2 (as libpng judges it) and sRGB's primaries and white, if any
   are given. Such pictures are shown as stored. */
static int gamma_is_about_srgb(uint32_t gamma, const uint32_t* chromaticities) {
    static const uint32_t srgb[8] = {31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000};
    if (gamma < 43182 || gamma > 47728) return 0;
    if (!chromaticities) return 1;
    for (int i = 0; i < 8; ++i) {
        uint32_t d = chromaticities[i] > srgb[i] ? chromaticities[i] - srgb[i] : srgb[i] - chromaticities[i];
        if (d > 1000) return 0;
    }
    return 1;
}

uint8_t* spi_png_icc_profile(const uint8_t* file, size_t size, size_t* icc_size) {
    *icc_size = 0;
    int srgb = 0;
    uint32_t gamma = 0, chromaticities[8];
    int has_chromaticities = 0;
    size_t at = 8;
    /* An embedded profile comes first, then the sRGB chunk, then gAMA with
       cHRM, as the PNG format ranks them; all come before the pixel data. */
    while (at + 12 <= size) {
        size_t length = big_endian_32(file + at);
        const uint8_t* type = file + at + 4;
        const uint8_t* body = file + at + 8;
        if (memcmp(type, "IDAT", 4) == 0 || memcmp(type, "IEND", 4) == 0 || length > size - at - 12) break;
        if (memcmp(type, "iCCP", 4) == 0) {
            /* A name of 1 to 79 bytes, its NUL, the compression method. */
            const uint8_t* end = (const uint8_t*)memchr(body, 0, length < 80 ? length : 80);
            if (!end || (size_t)(end - body) + 2 > length || end[1] != 0) return NULL;
            size_t skip = (size_t)(end - body) + 2;
            return inflated(body + skip, length - skip, icc_size);
        }
        if (memcmp(type, "sRGB", 4) == 0) srgb = 1;
        if (memcmp(type, "gAMA", 4) == 0 && length == 4) gamma = big_endian_32(body);
        if (memcmp(type, "cHRM", 4) == 0 && length == 32) {
            /* Values past 1, or a y of 0 (lcms2 divides by it), make a
               damaged chunk, which is left out as libpng leaves it out. */
            has_chromaticities = 1;
            for (int i = 0; i < 8; ++i) {
                chromaticities[i] = big_endian_32(body + 4 * i);
                if (chromaticities[i] > 100000 || (i % 2 == 1 && chromaticities[i] == 0)) has_chromaticities = 0;
            }
        }
        at += 12 + length;
    }
    if (srgb || gamma == 0 || gamma_is_about_srgb(gamma, has_chromaticities ? chromaticities : NULL)) return NULL;
    return spi_gamma_profile(gamma, has_chromaticities ? chromaticities : NULL, icc_size);
}

uint8_t* spi_webp_icc_profile(const uint8_t* file, size_t size, size_t* icc_size) {
    *icc_size = 0;
    size_t at = 12;
    while (at + 8 <= size) {
        size_t length = (size_t)file[at + 4] | (size_t)file[at + 5] << 8 | (size_t)file[at + 6] << 16 |
                        (size_t)file[at + 7] << 24;
        if (length > size - at - 8) return NULL;
        if (memcmp(file + at, "ICCP", 4) == 0) return copy_of(file + at + 8, length, icc_size);
        at += 8 + length + (length & 1);
    }
    return NULL;
}
