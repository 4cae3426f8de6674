#include "core/image/ColourProfile.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "spi_colour.h"

namespace folivo {

void JpegColoursToSrgb(std::string_view file, TBitmap& bitmap) {
    std::size_t size = 0;
    const std::unique_ptr<std::uint8_t, decltype(&std::free)> icc(
        spi_jpeg_icc_profile(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), &size), &std::free);
    if (!icc || bitmap.Empty()) return;
    // Pixels are 0x00RRGGBB words: B, G, R and an unused byte in memory.
    spi_colour_to_srgb(icc.get(), size, SPI_LAYOUT_BGRA, reinterpret_cast<std::uint8_t*>(bitmap.Row(0)),
                       static_cast<std::uint32_t>(bitmap.Width()), static_cast<std::uint32_t>(bitmap.Height()),
                       static_cast<std::size_t>(bitmap.Width()) * 4);
}

}  // namespace folivo
