#include "viewer/draw/Blit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core/image/AreaScale.h"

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

// The stored pixels from the one under logical `from` to the one under
// `to` (exclusive), whole pixels.
std::pair<int, int> StoredRange(int from, int to, int origin, int span, int stored) {
    const auto at = [&](int logical, bool up) {
        const std::int64_t numerator = std::int64_t{logical - origin} * stored;
        std::int64_t index = numerator / span;
        if (up && index * span < numerator) ++index;
        return static_cast<int>(std::clamp<std::int64_t>(index, 0, stored));
    };
    return {at(from, false), at(to, true)};
}

// Shrinks the stored pixels under the source by area averaging to the
// destination's size, and copies the part of it on the target (left..right
// × top..bottom). False, with nothing drawn, where the destination is
// larger than the stored source either way.
bool AveragedBlit(const Surface& src, const TRect& source, Surface& dst, const TRect& destination, int left,
                  int top, int right, int bottom) {
    const auto [x0, x1] = StoredRange(source.Left, source.Right, src.OriginX(), src.SpanWidth(), src.StoredWidth());
    const auto [y0, y1] = StoredRange(source.Top, source.Bottom, src.OriginY(), src.SpanHeight(), src.StoredHeight());
    const int destW = destination.Right - destination.Left, destH = destination.Bottom - destination.Top;
    if (x1 - x0 < destW || y1 - y0 < destH) return false;
    thread_local TBitmap shrunk;
    AreaShrinker shrinker(x1 - x0, y1 - y0, destW, destH, shrunk);
    for (int y = y0; y < y1; ++y) shrinker.AddRow(src.Row(y) + x0);
    const std::size_t count = static_cast<std::size_t>(right - left);
    for (int y = top; y < bottom; ++y)
        std::memcpy(dst.Row(y) + left, shrunk.Row(y - destination.Top) + (left - destination.Left),
                    count * sizeof(std::uint32_t));
    return true;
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
    if (src.StoredWidth() == 0 || src.StoredHeight() == 0) return;
    const bool shrunk = destW * std::int64_t{src.SpanWidth()} < std::int64_t{srcW} * src.StoredWidth() ||
                        destH * std::int64_t{src.SpanHeight()} < std::int64_t{srcH} * src.StoredHeight();
    if (options.averaged && !options.keyed && shrunk &&
        AveragedBlit(src, source, dst, destination, left, top, right, bottom))
        return;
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
