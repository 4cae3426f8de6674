/*
 * Resamples a rectangle of the surface into the target by nearest pixel, without blending. An
 * unscaled request that lies within the surface is copied row by row. Otherwise the source column
 * of each target x and the source row of each target y are worked out once, up front, so the pixel
 * loop only looks them up. Both tables mark positions outside the surface with -1, which comes out
 * black.
 */
#include "viewer/platform/qt/NearestScale.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace folivo {

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;

// For each target position, the stored source index under its centre, or
// -1 outside the surface.
std::vector<int> SampleIndices(int targetLength, int sourceStart, int sourceLength, int logicalLength,
                               int storedLength) {
    std::vector<int> indices(static_cast<std::size_t>(targetLength));
    for (int i = 0; i < targetLength; ++i) {
        // The centre of target pixel i, doubled to stay in integers: 2 source pixels over 4
        // targets give 2/8, 6/8, 10/8 and 14/8, so 0, 0, 1, 1. The 64-bit product cannot overflow.
        const std::int64_t logical =
            sourceStart + (std::int64_t{2} * i + 1) * sourceLength / (std::int64_t{2} * targetLength);
        // Spreads logical positions over the stored pixels: with 800 logical on 1600 stored, 3
        // becomes 6.
        indices[static_cast<std::size_t>(i)] =
            (logical < 0 || logical >= logicalLength) ? -1 : static_cast<int>(logical * storedLength / logicalLength);
    }
    return indices;
}

// The bounds matter as much as the sizes: the row copy does not check them, and parts outside must
// come out black.
bool IsPlainCopy(const Surface& surface, const TRect& source, const QImage& target) {
    return !surface.IsScaled() && source.Left >= 0 && source.Top >= 0 && source.Right <= surface.Width() &&
           source.Bottom <= surface.Height() && source.Right - source.Left == target.width() &&
           source.Bottom - source.Top == target.height();
}

}  // namespace

void ScaleNearest(const Surface& surface, const TRect& source, QImage& target) {
    const int width = target.width();
    const int height = target.height();
    if (width <= 0 || height <= 0) return;
    const int sourceWidth = source.Right - source.Left;
    const int sourceHeight = source.Bottom - source.Top;
    if (sourceWidth <= 0 || sourceHeight <= 0 || surface.Width() <= 0 || surface.Height() <= 0) {
        target.fill(kBlack);
        return;
    }
    if (IsPlainCopy(surface, source, target)) {
        for (int y = 0; y < height; ++y) {
            std::memcpy(target.scanLine(y), surface.Row(source.Top + y) + source.Left,
                        static_cast<std::size_t>(width) * sizeof(std::uint32_t));
        }
        return;
    }
    const auto columns = SampleIndices(width, source.Left, sourceWidth, surface.Width(), surface.StoredWidth());
    const auto rows = SampleIndices(height, source.Top, sourceHeight, surface.Height(), surface.StoredHeight());
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(target.scanLine(y));
        const int row = rows[static_cast<std::size_t>(y)];
        // Enlarged, most rows repeat the one above: a copy of it costs a
        // fraction of sampling every pixel again (at 4K, 2160 rows from 768).
        if (y > 0 && row == rows[static_cast<std::size_t>(y) - 1]) {
            // Rows outside match too, -1 against -1, so a black run is filled once and then
            // copied.
            std::memcpy(out, target.constScanLine(y - 1), rowBytes);
            continue;
        }
        if (row < 0) {
            std::fill(out, out + width, kBlack);
            continue;
        }
        const std::uint32_t* in = surface.Row(row);
        for (int x = 0; x < width; ++x) {
            const int column = columns[static_cast<std::size_t>(x)];
            out[x] = column < 0 ? kBlack : in[column];
        }
    }
}

}  // namespace folivo
