/*
 * WebP decoder plug-in: still images, lossy or lossless, and the first frame
 * of an animation, with alpha flattened onto white into a 24-bit DIB.
 */
#include "spi_decoder.h"
#include "spi_colour.h"
#include "spi_exif.h"

#include <string.h>
#include <webp/decode.h>
#include <webp/demux.h>

enum { WEBP_MAGIC_SIZE = 12 };

static int has_webp_magic(const uint8_t* head) {
    return memcmp(head, "RIFF", 4) == 0 && memcmp(head + 8, "WEBP", 4) == 0;
}

static int32_t decode_still(const uint8_t* data, size_t size, SpiDib24* dib, const SpiProgress* progress) {
    int width = 0, height = 0;
    uint8_t* rgba = WebPDecodeRGBA(data, size, &width, &height);
    if (!rgba) return SPI_BROKEN_DATA;
    int32_t result = spi_dib24_from_rgba(dib, rgba, (uint32_t)width, (uint32_t)height, (size_t)width * 4, progress);
    WebPFree(rgba);
    return result;
}

static int32_t decode_first_frame(const uint8_t* data, size_t size, SpiDib24* dib, const SpiProgress* progress) {
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return SPI_INTERNAL_ERROR;
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    WebPData webp = {data, size};
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&webp, &options);
    if (!decoder) return SPI_BROKEN_DATA;
    WebPAnimInfo anim;
    uint8_t* canvas = NULL;
    int timestamp = 0;
    int32_t result = SPI_BROKEN_DATA;
    if (WebPAnimDecoderGetInfo(decoder, &anim) && WebPAnimDecoderGetNext(decoder, &canvas, &timestamp))
        result = spi_dib24_from_rgba(dib, canvas, anim.canvas_width, anim.canvas_height, (size_t)anim.canvas_width * 4,
                                     progress);
    WebPAnimDecoderDelete(decoder);
    return result;
}

static int32_t decode_webp(const uint8_t* data, size_t size, SpiDib24* dib, const SpiProgress* progress) {
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(data, size, &features) != VP8_STATUS_OK) return SPI_BROKEN_DATA;
    /* Checked before decoding: an animation's canvas is allocated up front
       and its declared size may be huge. */
    if (spi_picture_size(features.width, features.height) != SPI_PICTURE_SIZE_OK)
        return features.width > 0 && features.height > 0 ? SPI_TOO_LARGE : SPI_BROKEN_DATA;
    return features.has_animation ? decode_first_frame(data, size, dib, progress)
                                  : decode_still(data, size, dib, progress);
}

const SpiDecoder spi_decoder = {
    {"00IN", "Folivo WebP decoder 1.0", "*.webp", "WebP file"},
    WEBP_MAGIC_SIZE,
    has_webp_magic,
    decode_webp,
    spi_webp_orientation,
    spi_webp_icc_profile,
};
