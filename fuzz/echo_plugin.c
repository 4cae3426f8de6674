/*
 * A plug-in for the fuzz targets only: it hands the host whatever its input
 * says as the two result blocks, as a faulty or hostile plug-in might, so
 * that the host's checks of a result are fuzzed on the road every picture
 * takes. Never installed beside the programs.
 *
 * Input: "ECHO", the size of the header block (uint16, little-endian), the
 * header block, then the pixel block.
 */
#include "folivo_spi.h"

#include <string.h>

SPI_EXPORT int32_t GetPluginInfo(int32_t no, char* buf, int32_t len) {
    static const char* const items[] = {"00IN", "Fuzz echo", "*.echo", "Echo"};
    if (no < 0 || no > 3 || !buf || len <= 0) return 0;
    strncpy(buf, items[no], (size_t)len - 1);
    buf[len - 1] = '\0';
    return (int32_t)strlen(buf);
}

SPI_EXPORT int32_t IsSupported(const char* filename, const void* head) {
    (void)filename;
    return memcmp(head, "ECHO", 4) == 0;
}

SPI_EXPORT int32_t GetPicture(const char* buf, intptr_t len, uint32_t flag, SpiHandle* info, SpiHandle* bits,
                              SpiProgressCallback progress, intptr_t user) {
    (void)flag;
    (void)progress;
    (void)user;
    const unsigned char* p = (const unsigned char*)buf;
    if (len < 6) return SPI_BROKEN_DATA;
    size_t rest = (size_t)len - 6;
    size_t infoSize = (size_t)(p[4] | p[5] << 8);
    if (infoSize > rest) infoSize = rest;
    SpiHandle hi = spi_alloc(infoSize);
    SpiHandle hb = spi_alloc(rest - infoSize);
    if (!hi || !hb) {
        spi_free(hi);
        spi_free(hb);
        return SPI_NO_MEMORY;
    }
    memcpy(spi_lock(hi), p + 6, infoSize);
    memcpy(spi_lock(hb), p + 6 + infoSize, rest - infoSize);
    *info = hi;
    *bits = hb;
    return SPI_OK;
}
