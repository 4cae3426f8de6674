/*
 * Finds the orientation a file declares and rearranges decoded pixels to match it or to undo it.
 * The file's signature picks the spi reader that gives the number. Both turning functions ask
 * spi_orientation_stored_place where an upright pixel lies in the stored picture, so one mapping
 * serves both directions. Each fills a second bitmap and moves it over the caller's at the end.
 */
#include "core/image/ExifOrientation.h"

#include <cstdint>

#include "spi_exif.h"
#include "spi_orientation.h"

namespace folivo {

int JpegOrientation(std::string_view file) {
    return spi_jpeg_orientation(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
}

int PictureOrientation(std::string_view file) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
    if (file.starts_with("\xFF\xD8")) return spi_jpeg_orientation(bytes, file.size());
    if (file.starts_with("\x89PNG\r\n\x1A\n")) return spi_png_orientation(bytes, file.size());
    // The size test comes first because substr(8, 4) throws on a view shorter than 8 bytes.
    if (file.size() >= 12 && file.starts_with("RIFF") && file.substr(8, 4) == "WEBP")
        return spi_webp_orientation(bytes, file.size());
    return 1;
}

bool SwapsSides(int orientation) { return spi_orientation_swaps_sides(orientation) != 0; }

void TurnUpright(TBitmap& bitmap, int orientation) {
    // Numbers outside 2 to 8 leave the pixels as they are, and an empty bitmap has no Row(0) to
    // read from.
    if (orientation < 2 || orientation > 8 || bitmap.Empty()) return;
    const auto w = static_cast<std::uint32_t>(bitmap.Width()), h = static_cast<std::uint32_t>(bitmap.Height());
    TBitmap upright(static_cast<int>(SwapsSides(orientation) ? h : w), static_cast<int>(SwapsSides(orientation) ? w : h));
    // Along an upright row the stored place moves by a fixed step: found
    // from the row's first two pixels, it walks the stored picture.
    for (int y = 0; y < upright.Height(); ++y) {
        std::uint32_t x0, y0, x1 = 0, y1 = 0;
        spi_orientation_stored_place(orientation, 0, static_cast<std::uint32_t>(y), w, h, &x0, &y0);
        // An upright row one pixel wide has no second place to ask for, so its step stays 0.
        if (upright.Width() > 1) spi_orientation_stored_place(orientation, 1, static_cast<std::uint32_t>(y), w, h, &x1, &y1);
        const std::ptrdiff_t step = upright.Width() > 1 ? (static_cast<std::ptrdiff_t>(y1) - static_cast<std::ptrdiff_t>(y0)) * bitmap.Width() +
                                                              (static_cast<std::ptrdiff_t>(x1) - static_cast<std::ptrdiff_t>(x0))
                                                        : 0;
        const std::uint32_t* stored = bitmap.Row(0);
        // Counts pixels from Row(0) over the whole picture, which needs the rows to lie one after
        // another without padding. For orientation 6 and a stored 4 × 3 picture, upright row 0
        // starts at (0, 2), so at is 8; its next pixel is (0, 1), so step is -4 and the row reads
        // 8, 4, 0.
        std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y0) * bitmap.Width() + x0;
        std::uint32_t* to = upright.Row(y);
        for (int x = 0; x < upright.Width(); ++x, at += step) to[x] = stored[at];
    }
    bitmap = std::move(upright);
}

void TurnToStored(TBitmap& bitmap, int orientation) {
    if (orientation < 2 || orientation > 8 || bitmap.Empty()) return;
    const bool swaps = SwapsSides(orientation);
    // These are the stored sides, which the mapping expects: an upright 3 × 4 picture of
    // orientation 6 gives w = 4 and h = 3.
    const int w = swaps ? bitmap.Height() : bitmap.Width(), h = swaps ? bitmap.Width() : bitmap.Height();
    TBitmap stored(w, h);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint32_t* upright = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            std::uint32_t sx = 0, sy = 0;
            spi_orientation_stored_place(orientation, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                         static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), &sx, &sy);
            stored.Row(static_cast<int>(sy))[sx] = upright[x];
        }
    }
    bitmap = std::move(stored);
}

}  // namespace folivo
