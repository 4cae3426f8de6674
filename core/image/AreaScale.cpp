#include "core/image/AreaScale.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace folivo {

namespace {

// For one axis: the source pixels each output pixel covers, with weights in
// units of 1/65536 of an output pixel, summing to 65536.
struct Span {
    int first = 0;
    std::vector<std::uint32_t> weights;
};

std::vector<Span> Spans(int sourceSize, int outputSize) {
    std::vector<Span> spans(static_cast<std::size_t>(outputSize));
    // Output pixel o covers source [o * s / n, (o + 1) * s / n); work in
    // units of 1/n of a source pixel to stay exact.
    const std::int64_t s = sourceSize, n = outputSize;
    for (int o = 0; o < outputSize; ++o) {
        const std::int64_t begin = o * s, end = (o + 1) * s;  // in 1/n source pixels
        Span& span = spans[static_cast<std::size_t>(o)];
        span.first = static_cast<int>(begin / n);
        const int last = static_cast<int>((end - 1) / n);
        std::uint32_t total = 0;
        for (int p = span.first; p <= last; ++p) {
            const std::int64_t covered = std::min(end, (p + 1) * n) - std::max(begin, p * n);
            auto weight = static_cast<std::uint32_t>(covered * 65536 / s);
            span.weights.push_back(weight);
            total += weight;
        }
        // Rounding leaves a few units; give them to the largest weight.
        auto largest = std::max_element(span.weights.begin(), span.weights.end());
        *largest += 65536 - total;
    }
    return spans;
}

}  // namespace

TBitmap AreaDownscale(const TBitmap& source, int width, int height) {
    if (source.Empty() || width <= 0 || height <= 0) return TBitmap(std::max(width, 0), std::max(height, 0));
    width = std::min(width, source.Width());
    height = std::min(height, source.Height());
    if (width == source.Width() && height == source.Height()) return source;

    const std::vector<Span> columns = Spans(source.Width(), width);
    const std::vector<Span> rows = Spans(source.Height(), height);

    // Horizontal pass into 16.16 fixed-point channel sums, one row at a time,
    // accumulated straight into the vertical sums of the output row.
    TBitmap out(width, height);
    std::vector<std::uint64_t> accumulator(static_cast<std::size_t>(width) * 3);
    std::vector<std::uint32_t> narrowed(static_cast<std::size_t>(width) * 3);
    for (int oy = 0; oy < height; ++oy) {
        std::fill(accumulator.begin(), accumulator.end(), 0);
        const Span& rowSpan = rows[static_cast<std::size_t>(oy)];
        for (std::size_t k = 0; k < rowSpan.weights.size(); ++k) {
            const std::uint32_t* in = source.Row(rowSpan.first + static_cast<int>(k));
            for (int ox = 0; ox < width; ++ox) {
                const Span& colSpan = columns[static_cast<std::size_t>(ox)];
                std::uint32_t r = 0, g = 0, b = 0;
                const std::uint32_t* p = in + colSpan.first;
                for (std::uint32_t w : colSpan.weights) {
                    const std::uint32_t px = *p++;
                    r += ((px >> 16) & 0xFF) * w;
                    g += ((px >> 8) & 0xFF) * w;
                    b += (px & 0xFF) * w;
                }
                narrowed[3 * static_cast<std::size_t>(ox)] = r;
                narrowed[3 * static_cast<std::size_t>(ox) + 1] = g;
                narrowed[3 * static_cast<std::size_t>(ox) + 2] = b;
            }
            const std::uint64_t rowWeight = rowSpan.weights[k];
            for (std::size_t i = 0; i < accumulator.size(); ++i) accumulator[i] += narrowed[i] * rowWeight;
        }
        std::uint32_t* outRow = out.Row(oy);
        for (int ox = 0; ox < width; ++ox) {
            // Both weights sum to 65536: divide by 2^32, rounding.
            auto channel = [&](int c) {
                return static_cast<std::uint32_t>((accumulator[3 * static_cast<std::size_t>(ox) + c] + (1ull << 31)) >> 32);
            };
            outRow[ox] = 0xFF000000u | std::min(channel(0), 255u) << 16 | std::min(channel(1), 255u) << 8 |
                         std::min(channel(2), 255u);
        }
    }
    return out;
}

}  // namespace folivo
