/*
 * AVIF decoder plug-in (libavif with dav1d): 8-, 10- and 12-bit pictures
 * brought to 8 bits, alpha flattened onto white, the first frame of an
 * image sequence, and the picture turned upright by its 'irot' and 'imir'
 * transforms. An Exif orientation inside the file is not applied on top:
 * in HEIF files the transforms are the ones that count, and writers that
 * keep both keep them in step. An embedded ICC profile's colours are
 * brought to sRGB.
 */
#include "spi_decoder.h"
#include "spi_ftyp.h"
#include "spi_dib_orientation.h"

#include <avif/avif.h>
#include <string.h>

static int has_avif_magic(const uint8_t* head) { return spi_ftyp_names_brand(head, "avifavis"); }

static int32_t spi_result_of(avifResult result) {
    switch (result) {
        case AVIF_RESULT_OK: return SPI_OK;
        case AVIF_RESULT_OUT_OF_MEMORY: return SPI_NO_MEMORY;
        /* dav1d is always there: a file asking for another codec is a
           damaged one, like any other failure. */
        default: return SPI_BROKEN_DATA;
    }
}

static int orientation_of(const avifImage* image) {
    int turns = (image->transformFlags & AVIF_TRANSFORM_IROT) ? image->irot.angle : 0;
    int mirror = (image->transformFlags & AVIF_TRANSFORM_IMIR) ? image->imir.mode : -1;
    return spi_orientation_of_transforms(turns, mirror);
}

static int32_t flatten(const avifImage* image, SpiDib24* dib, const SpiProgress* progress) {
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image);
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.depth = 8;
    rgb.rowBytes = image->width * 4;
    rgb.pixels = (uint8_t*)malloc((size_t)rgb.rowBytes * image->height);
    if (!rgb.pixels) return SPI_NO_MEMORY;
    int32_t result = spi_result_of(avifImageYUVToRGB(image, &rgb));
    if (result == SPI_OK) result = spi_dib24_from_rgba(dib, rgb.pixels, image->width, image->height, rgb.rowBytes, progress);
    free(rgb.pixels);
    if (result != SPI_OK) return result;
    spi_dib24_profile_to_srgb(dib, image->icc.data, image->icc.size);
    return spi_dib24_orient(dib, orientation_of(image));
}

static int32_t decode_avif(const uint8_t* data, size_t size, SpiDib24* dib, const SpiProgress* progress) {
    avifDecoder* decoder = avifDecoderCreate();
    if (!decoder) return SPI_NO_MEMORY;
    decoder->codecChoice = AVIF_CODEC_CHOICE_DAV1D;
    decoder->imageSizeLimit = SPI_MAX_PIXELS;
    decoder->imageDimensionLimit = SPI_MAX_SIDE;
    decoder->ignoreXMP = AVIF_TRUE;
    int32_t result = spi_result_of(avifDecoderSetIOMemory(decoder, data, size));
    if (result == SPI_OK) result = spi_result_of(avifDecoderParse(decoder));
    /* Checked before the first frame is decoded: its planes are allocated
       at the size the header declares. */
    if (result == SPI_OK && spi_picture_size(decoder->image->width, decoder->image->height) != SPI_PICTURE_SIZE_OK)
        result = SPI_TOO_LARGE;
    if (result == SPI_OK) result = spi_result_of(avifDecoderNextImage(decoder));
    if (result == SPI_OK) result = flatten(decoder->image, dib, progress);
    avifDecoderDestroy(decoder);
    return result;
}

const SpiDecoder spi_decoder = {
    {"00IN", "Folivo AVIF decoder 1.0", "*.avif", "AVIF file"},
    SPI_FTYP_SMALLEST,
    has_avif_magic,
    decode_avif,
    NULL,
    NULL,
};
