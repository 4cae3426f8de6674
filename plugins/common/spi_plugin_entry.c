/*
 * The exported functions of every decoder plug-in. They check what the host
 * hands over, so each decoder only ever sees in-memory data that starts with
 * its magic, and make sure a failed decode leaves nothing allocated.
 */
#include "spi_decoder.h"
#include "spi_colour.h"
#include "spi_dib_orientation.h"

#include <stdlib.h>

#include <string.h>

/* A plug-in unloaded by its host takes its kept colour transforms with it:
   the host has no decode in it by then. */
__attribute__((destructor)) static void release_on_unload(void) { spi_colour_release(); }

SPI_EXPORT int32_t GetPluginInfo(int32_t infono, char* buf, int32_t buflen) {
    return spi_answer_info(spi_decoder.info, infono, buf, buflen);
}

SPI_EXPORT int32_t IsSupported(const char* filename, const void* head) {
    (void)filename; /* always NULL: the host hands over memory only */
    return head && spi_decoder.has_magic((const uint8_t*)head);
}

SPI_EXPORT int32_t GetPicture(const char* buf, intptr_t len, uint32_t flag, SpiHandle* info, SpiHandle* bits,
                              SpiProgressCallback progress, intptr_t user) {
    /* With any other flag buf would be a file name, not image data. */
    if (flag != SPI_INPUT_MEMORY) return SPI_NOT_IMPLEMENTED;
    if (!info || !bits) return SPI_INTERNAL_ERROR;
    if (!buf || len <= 0 || (size_t)len < spi_decoder.magic_size) return SPI_UNKNOWN_FORMAT;
    /* The magic is looked for in a head padded with zeros, as IsSupported
       is given it: a short file is judged as the host judged it. */
    uint8_t head[SPI_HEAD_SIZE];
    size_t head_size = (size_t)len < sizeof head ? (size_t)len : sizeof head;
    memcpy(head, buf, head_size);
    memset(head + head_size, 0, sizeof head - head_size);
    if (!spi_decoder.has_magic(head)) return SPI_UNKNOWN_FORMAT;

    SpiDib24 dib;
    memset(&dib, 0, sizeof dib);
    SpiProgress report = {progress, user};
    int32_t result = spi_decoder.decode((const uint8_t*)buf, (size_t)len, &dib, &report);
    if (result == SPI_OK && spi_decoder.icc_profile) {
        size_t size = 0;
        uint8_t* icc = spi_decoder.icc_profile((const uint8_t*)buf, (size_t)len, &size);
        spi_dib24_profile_to_srgb(&dib, icc, size);
        free(icc);
    }
    if (result == SPI_OK && spi_decoder.orientation)
        result = spi_dib24_orient(&dib, spi_decoder.orientation((const uint8_t*)buf, (size_t)len));
    if (result == SPI_OK)
        spi_dib24_hand_over(&dib, info, bits);
    else
        spi_dib24_discard(&dib);
    return result;
}
