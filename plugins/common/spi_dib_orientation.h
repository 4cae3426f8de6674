/* Turning a decoded picture upright (orientations as in spi_orientation.h). */
#ifndef FOLIVO_SPI_DIB_ORIENTATION_H
#define FOLIVO_SPI_DIB_ORIENTATION_H

#include "spi_orientation.h"
#include "spi_plugin_common.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Makes dib upright. Orientation 1 and values out of range (a damaged tag)
   leave it as it is. Returns SPI_OK or SPI_NO_MEMORY; on failure the dib
   is kept unturned. */
int32_t spi_dib24_orient(SpiDib24* dib, int orientation);

#ifdef __cplusplus
}
#endif

#endif /* FOLIVO_SPI_DIB_ORIENTATION_H */
