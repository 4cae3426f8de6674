#include "viewer/draw/Blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace folivo {

namespace {

bool IsEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

bool Inside(const TRect& r, int width, int height) {
    return r.Left >= 0 && r.Top >= 0 && r.Right <= width && r.Bottom <= height;
}

// The stored column (or row) sampled for each destination pixel from
// first to last: the destination pixel's offset scaled into the source
// rectangle, rounded down, then onto the part of the surface that is
// stored (from origin to the edge) at its stored scale. Positions before
// the origin are undefined pixels and take the first stored one.
void SampleMap(int destStart, int destSize, int from, int to, int sourceStart, int sourceSize, int span, int origin,
               int stored, std::vector<int>& map) {
    map.resize(static_cast<std::size_t>(to - from));
    const std::int64_t denominator = std::int64_t{destSize} * span;
    for (int d = from; d < to; ++d) {
        // (sourceStart - origin + (d - destStart) * sourceSize / destSize) * stored / span
        std::int64_t numerator =
            (std::int64_t{sourceStart - origin} * destSize + std::int64_t{d - destStart} * sourceSize) * stored;
        const int index = numerator < 0 ? 0 : static_cast<int>(numerator / denominator);
        map[static_cast<std::size_t>(d - from)] = std::min(index, stored - 1);
    }
}

}  // namespace

void StretchBlit(const Surface& src, const TRect& source, Surface& dst, const TRect& destination,
                 const BlitOptions& options) {
    if (IsEmpty(source) || IsEmpty(destination)) return;
    if (!Inside(source, src.Width(), src.Height())) return;
    if (options.clip == BlitClip::Reject && !Inside(destination, dst.Width(), dst.Height())) return;

    // The part of the destination that lies on the target.
    const int left = std::max(destination.Left, 0), right = std::min(destination.Right, dst.Width());
    const int top = std::max(destination.Top, 0), bottom = std::min(destination.Bottom, dst.Height());
    if (left >= right || top >= bottom) return;

    const int destW = destination.Right - destination.Left, destH = destination.Bottom - destination.Top;
    const int srcW = source.Right - source.Left, srcH = source.Bottom - source.Top;
    thread_local std::vector<int> columns, rows;
    SampleMap(destination.Left, destW, left, right, source.Left, srcW, src.SpanWidth(), src.OriginX(),
              src.StoredWidth(), columns);
    SampleMap(destination.Top, destH, top, bottom, source.Top, srcH, src.SpanHeight(), src.OriginY(),
              src.StoredHeight(), rows);

    const int count = right - left;
    if (src.StoredWidth() == 0 || src.StoredHeight() == 0) return;
    const bool oneToOne = !src.IsScaled() && srcW == destW;
    for (int y = top; y < bottom; ++y) {
        const std::uint32_t* in = src.Row(rows[static_cast<std::size_t>(y - top)]);
        std::uint32_t* out = dst.Row(y) + left;
        if (options.keyed) {
            for (int i = 0; i < count; ++i) {
                std::uint32_t pixel = in[columns[static_cast<std::size_t>(i)]];
                if (pixel != options.key) out[i] = pixel;
            }
        } else if (oneToOne) {
            std::memcpy(out, in + columns[0], static_cast<std::size_t>(count) * sizeof(std::uint32_t));
        } else if (srcW == 1 && !src.IsScaled()) {
            std::fill_n(out, count, in[columns[0]]);
        } else {
            for (int i = 0; i < count; ++i) out[i] = in[columns[static_cast<std::size_t>(i)]];
        }
    }
}

}  // namespace folivo
