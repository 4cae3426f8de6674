#include "core/image/AreaScale.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace folivo {

namespace {

// For one axis: the source pixels each output pixel covers, with weights
// that sum to `unit` for every output pixel. Taps are padded to the same
// count, so the loops over them have no branches.
struct Taps {
    int count = 0;
    std::vector<int> first;
    std::vector<std::uint32_t> weights;  // count for each output pixel
};

Taps MakeTaps(int sourceSize, int outputSize, std::uint32_t unit) {
    Taps taps;
    const std::int64_t s = sourceSize, n = outputSize;
    // Output pixel o covers source [o * s / n, (o + 1) * s / n); positions are
    // counted in 1/n of a source pixel to stay exact.
    taps.count = static_cast<int>(std::min<std::int64_t>((s + n - 1) / n + 1, s));
    taps.first.resize(static_cast<std::size_t>(outputSize));
    taps.weights.assign(static_cast<std::size_t>(outputSize) * taps.count, 0);
    for (int o = 0; o < outputSize; ++o) {
        const std::int64_t begin = o * s, end = (o + 1) * s;
        // Every tap stays inside the source, even for the last pixel.
        const int first = std::min(static_cast<int>(begin / n), sourceSize - taps.count);
        taps.first[static_cast<std::size_t>(o)] = first;
        std::uint32_t* w = &taps.weights[static_cast<std::size_t>(o) * taps.count];
        std::uint32_t total = 0, largest = 0;
        for (int k = 0; k < taps.count; ++k) {
            const std::int64_t p = first + k;
            const std::int64_t covered = std::min(end, (p + 1) * n) - std::max(begin, p * n);
            if (covered <= 0) continue;
            w[k] = static_cast<std::uint32_t>(covered * unit / s);
            total += w[k];
            if (w[k] > w[largest]) largest = static_cast<std::uint32_t>(k);
        }
        // Rounding leaves a little; the largest weight takes it.
        w[largest] += unit - total;
    }
    return taps;
}

}  // namespace

TBitmap AreaDownscale(const TBitmap& source, int width, int height) {
    if (source.Empty() || width <= 0 || height <= 0) return TBitmap(std::max(width, 0), std::max(height, 0));
    width = std::min(width, source.Width());
    height = std::min(height, source.Height());
    if (width == source.Width() && height == source.Height()) return source;

    const int sourceWidth = source.Width();
    // Rows are combined first and columns after, both with weights in 1/256
    // of a pixel: a row sum fits 16 bits and a pixel sum 32, which keeps the
    // vector lanes narrow and many.
    const Taps rows = MakeTaps(source.Height(), height, 256);
    const Taps columns = MakeTaps(sourceWidth, width, 256);

    // Every pixel is written below.
    TBitmap out;
    out.Reshape(width, height);
    // Each pixel's four bytes are summed as they lie in memory (B, G, R and
    // the unused byte), which the compiler turns into wide vector code.
    const std::size_t rowBytes = static_cast<std::size_t>(sourceWidth) * 4;
    std::vector<std::uint16_t> sums(rowBytes);
    for (int oy = 0; oy < height; ++oy) {
        std::fill(sums.begin(), sums.end(), 0);
        const std::uint32_t* rowWeights = &rows.weights[static_cast<std::size_t>(oy) * rows.count];
        for (int k = 0; k < rows.count; ++k) {
            const auto wy = static_cast<std::uint16_t>(rowWeights[k]);
            if (wy == 0) continue;
            const auto* in =
                reinterpret_cast<const std::uint8_t*>(source.Row(rows.first[static_cast<std::size_t>(oy)] + k));
            std::uint16_t* sum = sums.data();
            for (std::size_t i = 0; i < rowBytes; ++i) sum[i] = static_cast<std::uint16_t>(sum[i] + in[i] * wy);
        }

        auto* outBytes = reinterpret_cast<std::uint8_t*>(out.Row(oy));
        for (int ox = 0; ox < width; ++ox) {
            const std::uint32_t* wx = &columns.weights[static_cast<std::size_t>(ox) * columns.count];
            const std::uint16_t* v = &sums[static_cast<std::size_t>(columns.first[static_cast<std::size_t>(ox)]) * 4];
            std::uint32_t channel[4] = {0, 0, 0, 0};
            for (int k = 0; k < columns.count; ++k, v += 4)
                for (int c = 0; c < 4; ++c) channel[c] += v[c] * wx[k];
            for (int c = 0; c < 3; ++c)
                outBytes[4 * ox + c] = static_cast<std::uint8_t>(std::min((channel[c] + 32768) >> 16, 255u));
            outBytes[4 * ox + 3] = 0xFF;
        }
    }
    return out;
}

}  // namespace folivo
