/*
 * What a decoder plug-in supplies: one `spi_decoder` description. The
 * exported entry points (spi_plugin_entry.c) are the same for every
 * decoder and answer the host from it.
 */
#ifndef FOLIVO_SPI_DECODER_H
#define FOLIVO_SPI_DECODER_H

#include "spi_plugin_common.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SpiDecoder {
    /* GetPluginInfo items 0 to 3: API version, description, mask, type name. */
    const char* info[4];
    /* GetPicture refuses input shorter than this; has_magic is given a head
       of SPI_HEAD_SIZE bytes, padded with zeros. */
    size_t magic_size;
    int (*has_magic)(const uint8_t* head);
    /* Decodes a file image (which has the magic) into dib. Returns SPI_OK
       with dib made by spi_dib24_create(), or an error code; the caller
       frees dib either way. */
    int32_t (*decode)(const uint8_t* data, size_t size, SpiDib24* dib, const SpiProgress* progress);
    /* The EXIF orientation the file declares (spi_exif.h), applied to what
       decode made; NULL for formats that carry none or that turn the
       picture themselves. */
    int (*orientation)(const uint8_t* data, size_t size);
    /* The ICC profile the file embeds (spi_colour.h), by which the colours
       decode made are brought to sRGB before it is turned; NULL for
       formats whose decoders do that themselves. */
    uint8_t* (*icc_profile)(const uint8_t* data, size_t size, size_t* icc_size);
} SpiDecoder;

extern const SpiDecoder spi_decoder;

#ifdef __cplusplus
}
#endif

#endif /* FOLIVO_SPI_DECODER_H */
