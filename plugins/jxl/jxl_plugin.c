/*
 * JPEG XL decoder plug-in (libjxl): any bit depth brought to 8 bits, alpha
 * flattened onto white, the first frame of an animation, upright by the
 * orientation of the codestream (libjxl turns the picture itself). A lossy
 * picture is asked for in sRGB, which libjxl makes from its internal
 * colours at no cost; a lossless one in other colours is brought to sRGB
 * by its profile.
 */
#include "spi_decoder.h"

#include <jxl/decode.h>
#include <jxl/encode.h>
#include <jxl/resizable_parallel_runner.h>
#include <stdlib.h>
#include <string.h>

enum { JXL_MAGIC_SIZE = 12 };

static int has_jxl_magic(const uint8_t* head) {
    static const uint8_t container[12] = {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    return (head[0] == 0xFF && head[1] == 0x0A) || memcmp(head, container, sizeof container) == 0;
}

typedef struct JxlDecode {
    JxlDecoder* decoder;
    void* runner;
    JxlBasicInfo info;
    uint8_t* rgba;
    uint8_t* icc; /* the profile of the pixels libjxl gives, when not sRGB */
    size_t icc_size;
} JxlDecode;

static const JxlPixelFormat kRgba8 = {4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};

static int32_t on_basic_info(JxlDecode* d) {
    if (JxlDecoderGetBasicInfo(d->decoder, &d->info) != JXL_DEC_SUCCESS) return SPI_BROKEN_DATA;
    /* Checked before anything of the picture's size is allocated. */
    if (spi_picture_size(d->info.xsize, d->info.ysize) != SPI_PICTURE_SIZE_OK) return SPI_TOO_LARGE;
    JxlResizableParallelRunnerSetThreads(d->runner,
                                         JxlResizableParallelRunnerSuggestThreads(d->info.xsize, d->info.ysize));
    return SPI_OK;
}

static int32_t on_colour_encoding(JxlDecode* d) {
    JxlColorEncoding srgb;
    JxlColorEncodingSetToSRGB(&srgb, d->info.num_color_channels == 1);
    /* Only taken where libjxl converts by itself (a lossy picture); a
       lossless one comes in the colours it was stored in. */
    JxlDecoderSetPreferredColorProfile(d->decoder, &srgb);
    JxlColorEncoding given;
    if (JxlDecoderGetColorAsEncodedProfile(d->decoder, NULL, JXL_COLOR_PROFILE_TARGET_DATA, &given) ==
            JXL_DEC_SUCCESS &&
        given.white_point == JXL_WHITE_POINT_D65 && given.transfer_function == JXL_TRANSFER_FUNCTION_SRGB &&
        (given.color_space == JXL_COLOR_SPACE_GRAY ||
         (given.color_space == JXL_COLOR_SPACE_RGB && given.primaries == JXL_PRIMARIES_SRGB)))
        return SPI_OK;
    /* Any other colours are brought to sRGB by their profile. */
    if (JxlDecoderGetICCProfileSize(d->decoder, NULL, JXL_COLOR_PROFILE_TARGET_DATA, &d->icc_size) != JXL_DEC_SUCCESS)
        return SPI_OK;
    d->icc = (uint8_t*)malloc(d->icc_size);
    if (d->icc && JxlDecoderGetColorAsICCProfile(d->decoder, NULL, JXL_COLOR_PROFILE_TARGET_DATA, d->icc,
                                                 d->icc_size) != JXL_DEC_SUCCESS) {
        free(d->icc);
        d->icc = NULL;
    }
    return SPI_OK;
}

static int32_t on_need_image_buffer(JxlDecode* d) {
    size_t size = 0;
    if (JxlDecoderImageOutBufferSize(d->decoder, &kRgba8, &size) != JXL_DEC_SUCCESS) return SPI_BROKEN_DATA;
    if (!d->rgba) d->rgba = (uint8_t*)malloc(size);
    if (!d->rgba) return SPI_NO_MEMORY;
    return JxlDecoderSetImageOutBuffer(d->decoder, &kRgba8, d->rgba, size) == JXL_DEC_SUCCESS ? SPI_OK
                                                                                               : SPI_BROKEN_DATA;
}

static int32_t flatten(const JxlDecode* d, SpiDib24* dib, const SpiProgress* progress) {
    int32_t result = spi_dib24_from_rgba(dib, d->rgba, d->info.xsize, d->info.ysize, (size_t)d->info.xsize * 4, progress);
    if (result == SPI_OK && d->icc) spi_dib24_profile_to_srgb(dib, d->icc, d->icc_size);
    return result;
}

static int32_t run(JxlDecode* d, const uint8_t* data, size_t size, SpiDib24* dib, const SpiProgress* progress) {
    if (JxlDecoderSubscribeEvents(d->decoder, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE) !=
            JXL_DEC_SUCCESS ||
        JxlDecoderSetParallelRunner(d->decoder, JxlResizableParallelRunner, d->runner) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(d->decoder, data, size) != JXL_DEC_SUCCESS)
        return SPI_INTERNAL_ERROR;
    JxlDecoderCloseInput(d->decoder);
    for (;;) {
        int32_t result = SPI_OK;
        switch (JxlDecoderProcessInput(d->decoder)) {
            case JXL_DEC_BASIC_INFO: result = on_basic_info(d); break;
            case JXL_DEC_COLOR_ENCODING: result = on_colour_encoding(d); break;
            case JXL_DEC_NEED_IMAGE_OUT_BUFFER: result = on_need_image_buffer(d); break;
            /* The first frame shown is the picture; later ones are an
               animation's. */
            case JXL_DEC_FULL_IMAGE: return flatten(d, dib, progress);
            /* A file cut short shows as much of the picture as it holds;
               what it does not hold is left to libjxl's blank. */
            case JXL_DEC_NEED_MORE_INPUT:
                return d->rgba && JxlDecoderFlushImage(d->decoder) == JXL_DEC_SUCCESS ? flatten(d, dib, progress)
                                                                                     : SPI_BROKEN_DATA;
            default: return SPI_BROKEN_DATA;
        }
        if (result != SPI_OK) return result;
    }
}

static int32_t decode_jxl(const uint8_t* data, size_t size, SpiDib24* dib, const SpiProgress* progress) {
    JxlDecode d;
    memset(&d, 0, sizeof d);
    d.decoder = JxlDecoderCreate(NULL);
    d.runner = JxlResizableParallelRunnerCreate(NULL);
    int32_t result = d.decoder && d.runner ? run(&d, data, size, dib, progress) : SPI_NO_MEMORY;
    free(d.rgba);
    free(d.icc);
    JxlResizableParallelRunnerDestroy(d.runner);
    JxlDecoderDestroy(d.decoder);
    return result;
}

const SpiDecoder spi_decoder = {
    {"00IN", "Folivo JPEG XL decoder 1.0", "*.jxl", "JPEG XL file"},
    JXL_MAGIC_SIZE,
    has_jxl_magic,
    decode_jxl,
    NULL,
    NULL,
};
