/*
 * Computes a reference scaling in double precision and scores how far one picture lies from
 * another. The scaling works one axis at a time: a table of weighted source spans is built for
 * each axis, every source row is averaged across into unrounded sums, and those rows are then
 * averaged down. Rounding to bytes happens once, at the very end, so the first pass adds no
 * rounding to whole levels. Alpha plays no part in the averaging or the score.
 */
#include "AreaReference.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace folivo::testing {

namespace {

// The source pixels an output pixel along one axis covers, with their
// weights, summing to 1.
struct Span {
    int first = 0;
    std::vector<double> weights;
};

// Output pixel i covers the source from i * step to (i + 1) * step. Going from 3 pixels to 2, step
// is 1.5: pixel 0 takes source 0 whole and half of source 1, weights 2/3 and 1/3, and pixel 1
// starts at source 1 with weights 1/3 and 2/3.
std::vector<Span> Spans(int sourceSize, int size) {
    std::vector<Span> spans(static_cast<std::size_t>(size));
    const double step = static_cast<double>(sourceSize) / size;
    for (int i = 0; i < size; ++i) {
        const double from = i * step, to = (i + 1) * step;
        Span& span = spans[static_cast<std::size_t>(i)];
        span.first = static_cast<int>(std::floor(from));
        // The test against sourceSize keeps the last span inside the picture even if rounding puts
        // its end a hair past the edge.
        for (int s = span.first; s < sourceSize && s < to; ++s) {
            const double covered = std::min<double>(s + 1, to) - std::max<double>(s, from);
            span.weights.push_back(std::max(covered, 0.0) / step);
        }
    }
    return spans;
}

double Channel(std::uint32_t pixel, int shift) { return static_cast<double>((pixel >> shift) & 0xFF); }

}  // namespace

std::vector<std::uint32_t> AreaAveraged(const PixelView& source, int width, int height) {
    const std::vector<Span> across = Spans(source.width, width), down = Spans(source.height, height);
    // Rows first: every source row averaged across, three channels each.
    std::vector<std::array<double, 3>> rows(static_cast<std::size_t>(source.height) * width);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Span& span = across[static_cast<std::size_t>(x)];
            std::array<double, 3> sum{};
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const std::uint32_t pixel = source.At(span.first + static_cast<int>(k), y);
                for (int c = 0; c < 3; ++c) sum[c] += span.weights[k] * Channel(pixel, 16 - 8 * c);
            }
            rows[static_cast<std::size_t>(y) * width + x] = sum;
        }
    }
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const Span& span = down[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            std::array<double, 3> sum{};
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const auto& row = rows[static_cast<std::size_t>(span.first + static_cast<int>(k)) * width + x];
                for (int c = 0; c < 3; ++c) sum[c] += span.weights[k] * row[c];
            }
            std::uint32_t pixel = 0xFF000000u;
            for (int c = 0; c < 3; ++c)
                pixel |= static_cast<std::uint32_t>(std::clamp(std::lround(sum[c]), 0L, 255L)) << (16 - 8 * c);
            out[static_cast<std::size_t>(y) * width + x] = pixel;
        }
    }
    return out;
}

double Psnr(const PixelView& a, const PixelView& b) {
    double squares = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int shift : {0, 8, 16}) {
                const double d = Channel(a.At(x, y), shift) - Channel(b.At(x, y), shift);
                squares += d * d;
            }
    const double mse = squares / (3.0 * a.width * a.height);
    // Equal pictures leave no error to divide by, hence the fixed value. A mean square error of 1
    // gives about 48.13 dB.
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace folivo::testing
