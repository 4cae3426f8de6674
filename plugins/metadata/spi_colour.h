/*
 * Colours of pictures that embed an ICC profile brought to sRGB with
 * lcms2, before they are scaled. A transform is made once per profile and
 * kept (a book's pages mostly share one); pictures without a profile are
 * never touched. A profile lcms2 refuses leaves the picture's colours as
 * stored: the page is shown, only its colours are not corrected.
 */
#ifndef FOLIVO_SPI_COLOUR_H
#define FOLIVO_SPI_COLOUR_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The pixel layouts the converter takes, 8 bits a sample. */
typedef enum SpiPixelLayout { SPI_LAYOUT_BGR, SPI_LAYOUT_BGRA } SpiPixelLayout;

/* Converts `rows` rows of `width` pixels, `stride` bytes apart, in place
   from the profile's colours to sRGB. Returns whether it changed them: not
   for a profile that says it is sRGB, one that is not RGB, or one lcms2
   refuses. Safe to call from several threads. */
int spi_colour_to_srgb(const uint8_t* icc, size_t size, SpiPixelLayout layout, uint8_t* pixels, uint32_t width,
                       uint32_t rows, size_t stride);

/* The ICC profile a file embeds where each format keeps it: a JPEG's APP2
   "ICC_PROFILE" segments joined in their order, a PNG's iCCP chunk
   inflated, a WebP file's ICCP chunk. Returns a malloc() block the caller
   frees, or NULL (with *size 0) when there is none or it is damaged. */
uint8_t* spi_jpeg_icc_profile(const uint8_t* file, size_t size, size_t* icc_size);
uint8_t* spi_png_icc_profile(const uint8_t* file, size_t size, size_t* icc_size);
uint8_t* spi_webp_icc_profile(const uint8_t* file, size_t size, size_t* icc_size);

/* An RGB profile made of a PNG's gAMA value (the file's gamma times
   100000) and, when given, its cHRM values (white, red, green and blue x
   and y, times 100000; sRGB's without), so that pictures that only say
   their gamma are converted as those with a profile are. A malloc() block
   the caller frees, or NULL (with *icc_size 0) for values lcms2 refuses.
   A PNG with an iCCP chunk gives that profile instead, one with an sRGB
   chunk none; so does one whose gAMA and cHRM say no more than sRGB. */
uint8_t* spi_gamma_profile(uint32_t gamma, const uint32_t* chromaticities, size_t* icc_size);

/* Lets go of every kept transform. Only for a plug-in being unloaded, when
   no decode of its own can still be running. */
void spi_colour_release(void);

#ifdef __cplusplus
}
#endif

#endif /* FOLIVO_SPI_COLOUR_H */
