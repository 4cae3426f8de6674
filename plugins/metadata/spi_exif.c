/*
 * Walks the segments or chunks of a JPEG, PNG or WebP file to its EXIF block and reads the
 * orientation tag there. The three file walkers differ only in how they step; each hands the block
 * it finds to spi_exif_orientation, which settles the byte order and scans the first directory.
 * Lengths and offsets from the file are checked against the size before they are followed, and a
 * failed check answers 1.
 */
#include "spi_exif.h"

#include <string.h>

static uint32_t read_u16(const uint8_t* p, int big) { return big ? (uint32_t)p[0] << 8 | p[1] : (uint32_t)p[1] << 8 | p[0]; }

static uint32_t read_u32(const uint8_t* p, int big) {
    return big ? (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]
               : (uint32_t)p[3] << 24 | (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
}

enum { ORIENTATION_TAG = 0x0112, TIFF_SHORT = 3 };

int spi_exif_orientation(const uint8_t* tiff, size_t size) {
    /* Some writers keep the APP1 block's "Exif\0\0" before the TIFF header. */
    if (size >= 6 && memcmp(tiff, "Exif\0\0", 6) == 0) {
        tiff += 6;
        size -= 6;
    }
    if (size < 8) return 1;
    int big;
    if (memcmp(tiff, "MM\0\x2A", 4) == 0)
        big = 1;
    else if (memcmp(tiff, "II\x2A\0", 4) == 0)
        big = 0;
    else
        return 1;
    uint32_t ifd = read_u32(tiff + 4, big);
    /* The size is at least 8 here, so the subtraction cannot wrap, and the two-byte entry count
       lies inside the block. */
    if (ifd > size - 2) return 1;
    uint32_t entries = read_u16(tiff + ifd, big);
    for (uint32_t i = 0; i < entries; ++i) {
        /* Entries are 12 bytes after the count: with the directory at 8, entry 2 starts at 8 + 2 +
           24 = 34. */
        size_t at = (size_t)ifd + 2 + (size_t)i * 12;
        if (at + 12 > size) return 1;
        if (read_u16(tiff + at, big) != ORIENTATION_TAG) continue;
        if (read_u16(tiff + at + 2, big) != TIFF_SHORT || read_u32(tiff + at + 4, big) < 1) return 1;
        /* A SHORT fills the first two bytes of the four-byte value field in either byte order. */
        uint32_t value = read_u16(tiff + at + 8, big);
        return value >= 1 && value <= 8 ? (int)value : 1;
    }
    return 1;
}

int spi_jpeg_orientation(const uint8_t* file, size_t size) {
    if (size < 4 || file[0] != 0xFF || file[1] != 0xD8) return 1;
    size_t at = 2;
    /* Application segments come before the frame; the first scan ends the
       search in any case. */
    while (at + 4 <= size) {
        if (file[at] != 0xFF) return 1;
        uint8_t marker = file[at + 1];
        if (marker == 0xFF) {
            ++at; /* fill byte */
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return 1;
        size_t length = (size_t)file[at + 2] << 8 | file[at + 3];
        if (length < 2 || at + 2 + length > size) return 1;
        const uint8_t* body = file + at + 4;
        /* The length counts its own two bytes, so 8 is the least that holds the signature; an APP1
           segment without it is stepped over. */
        if (marker == 0xE1 && length >= 8 && memcmp(body, "Exif\0\0", 6) == 0)
            return spi_exif_orientation(body + 6, length - 8);
        at += 2 + length;
    }
    return 1;
}

int spi_png_orientation(const uint8_t* file, size_t size) {
    size_t at = 8;
    while (at + 12 <= size) {
        size_t length = read_u32(file + at, 1);
        const uint8_t* type = file + at + 4;
        /* eXIf must come before the pixel data to count. */
        if (memcmp(type, "IDAT", 4) == 0 || memcmp(type, "IEND", 4) == 0) return 1;
        /* The 12 bytes are length, type and CRC; the loop condition keeps the subtraction from
           wrapping. */
        if (length > size - at - 12) return 1;
        if (memcmp(type, "eXIf", 4) == 0) return spi_exif_orientation(file + at + 8, length);
        at += 12 + length;
    }
    return 1;
}

int spi_webp_orientation(const uint8_t* file, size_t size) {
    size_t at = 12;
    while (at + 8 <= size) {
        size_t length = read_u32(file + at + 4, 0);
        if (length > size - at - 8) return 1;
        if (memcmp(file + at, "EXIF", 4) == 0) return spi_exif_orientation(file + at + 8, length);
        /* Chunks are padded to an even size: a length of 5 advances 14 bytes. */
        at += 8 + length + (length & 1);
    }
    return 1;
}
