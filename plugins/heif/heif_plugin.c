/*
 * HEIF/HEIC decoder plug-in (libheif): the primary picture, brought to 8
 * bits, alpha flattened onto white, upright and cut by its transforms
 * ('irot', 'imir', 'clap', which libheif applies). An Exif orientation
 * inside the file is not applied on top: in HEIF files the transforms are
 * the ones that count, and phones that write both keep them in step. Files
 * branded AVIF are left to the AVIF plug-in.
 */
#include "spi_decoder.h"
#include "spi_ftyp.h"

#include <libheif/heif.h>
#include <stdlib.h>
#include <string.h>

static int has_heif_magic(const uint8_t* head) {
    return spi_ftyp_names_brand(head, "heicheixheimheishevchevxhevmhevsmif1msf1") &&
           !spi_ftyp_names_brand(head, "avifavis");
}

static int32_t spi_result_of(struct heif_error error) {
    switch (error.code) {
        case heif_error_Ok: return SPI_OK;
        case heif_error_Memory_allocation_error: return SPI_NO_MEMORY;
        default: return SPI_BROKEN_DATA;
    }
}

static int32_t flatten(const struct heif_image* image, SpiDib24* dib, const SpiProgress* progress) {
    int stride = 0;
    const uint8_t* rgba = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    int width = heif_image_get_width(image, heif_channel_interleaved);
    int height = heif_image_get_height(image, heif_channel_interleaved);
    if (!rgba || width <= 0 || height <= 0) return SPI_BROKEN_DATA;
    return spi_dib24_from_rgba(dib, rgba, (uint32_t)width, (uint32_t)height, (size_t)stride, progress);
}

/* An embedded ICC profile's colours are brought to sRGB. */
static void to_srgb(const struct heif_image_handle* handle, SpiDib24* dib) {
    enum heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC) return;
    size_t size = heif_image_handle_get_raw_color_profile_size(handle);
    uint8_t* icc = size ? (uint8_t*)malloc(size) : NULL;
    if (icc && heif_image_handle_get_raw_color_profile(handle, icc).code == heif_error_Ok)
        spi_dib24_profile_to_srgb(dib, icc, size);
    free(icc);
}

static int32_t decode_primary(struct heif_context* context, SpiDib24* dib, const SpiProgress* progress) {
    struct heif_image_handle* handle = NULL;
    int32_t result = spi_result_of(heif_context_get_primary_image_handle(context, &handle));
    if (result != SPI_OK) return result;
    /* Checked before decoding: the picture is allocated at this size. */
    if (spi_picture_size(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle)) !=
        SPI_PICTURE_SIZE_OK) {
        heif_image_handle_release(handle);
        return SPI_TOO_LARGE;
    }
    struct heif_decoding_options* options = heif_decoding_options_alloc();
    if (!options) {
        heif_image_handle_release(handle);
        return SPI_NO_MEMORY;
    }
    options->convert_hdr_to_8bit = 1;
    struct heif_image* image = NULL;
    result = spi_result_of(heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, options));
    if (result == SPI_OK) result = flatten(image, dib, progress);
    if (result == SPI_OK) to_srgb(handle, dib);
    heif_image_release(image);
    heif_decoding_options_free(options);
    heif_image_handle_release(handle);
    return result;
}

static int32_t decode_heif(const uint8_t* data, size_t size, SpiDib24* dib, const SpiProgress* progress) {
    heif_init(NULL);
    struct heif_context* context = heif_context_alloc();
    int32_t result = SPI_NO_MEMORY;
    if (context) {
        heif_context_set_maximum_image_size_limit(context, SPI_MAX_SIDE);
        result = spi_result_of(heif_context_read_from_memory_without_copy(context, data, size, NULL));
        if (result == SPI_OK) result = decode_primary(context, dib, progress);
        heif_context_free(context);
    }
    heif_deinit();
    return result;
}

const SpiDecoder spi_decoder = {
    {"00IN", "Folivo HEIF decoder 1.0", "*.heic;*.heif;*.hif", "HEIF file"},
    SPI_FTYP_SMALLEST,
    has_heif_magic,
    decode_heif,
    NULL,
    NULL,
};
