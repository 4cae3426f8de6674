#include "core/image/AreaScale.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace folivo {

namespace {

// Weights are fixed point. A row sum of bytes fits 16 bits (255 × 256);
// the column pass multiplies and adds those sums in pairs of signed 16-bit
// lanes, so it takes them less 32768 and adds 32768 × its unit back. The
// column weights can be much finer, and a pixel's sum still fits 31 bits
// (65280 × 16384).
constexpr int kRowUnit = 256;
constexpr int kColumnUnit = 16384;
constexpr int kShift = 8 + 14;

AreaShrinker::Taps MakeTaps(int sourceSize, int outputSize, int unit) {
    AreaShrinker::Taps taps;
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
        std::uint16_t* w = &taps.weights[static_cast<std::size_t>(o) * taps.count];
        // Each weight is the rounded end of its part less the rounded end of
        // the part before, so each is within one unit of exact and they
        // always sum to the unit.
        std::int64_t done = 0;
        for (int k = 0; k < taps.count; ++k) {
            const std::int64_t p = first + k;
            const std::int64_t covered = std::min(end, (p + 1) * n) - std::max(begin, p * n);
            if (covered <= 0) continue;
            const std::int64_t before = (done * unit + s / 2) / s;
            done += covered;
            w[k] = static_cast<std::uint16_t>((done * unit + s / 2) / s - before);
        }
    }
    return taps;
}

std::uint32_t ShrunkPixel(const std::uint16_t* sums, const std::uint16_t* weights, int count) {
    std::uint32_t channel[3] = {0, 0, 0};
    for (int k = 0; k < count; ++k, sums += 4)
        for (int c = 0; c < 3; ++c) channel[c] += sums[c] * weights[k];
    std::uint32_t pixel = 0xFF000000u;
    for (int c = 0; c < 3; ++c) pixel |= static_cast<std::uint32_t>((channel[c] + (1 << (kShift - 1))) >> kShift) << (8 * c);
    return pixel;
}

}  // namespace

AreaShrinker::AreaShrinker(int sourceWidth, int sourceHeight, int width, int height, TBitmap& out)
    : sourceWidth_(sourceWidth), out_(out) {
    width = std::clamp(width, 1, sourceWidth);
    height = std::clamp(height, 1, sourceHeight);
    rows_ = MakeTaps(sourceHeight, height, kRowUnit);
    columns_ = MakeTaps(sourceWidth, width, kColumnUnit);
    firstSourceRow_.resize(static_cast<std::size_t>(height));
    lastSourceRow_.resize(static_cast<std::size_t>(height));
    for (int o = 0; o < height; ++o) {
        const std::uint16_t* w = &rows_.weights[static_cast<std::size_t>(o) * rows_.count];
        int first = rows_.count - 1, last = 0;
        for (int k = 0; k < rows_.count; ++k)
            if (w[k] != 0) {
                first = std::min(first, k);
                last = k;
            }
        firstSourceRow_[static_cast<std::size_t>(o)] = rows_.first[static_cast<std::size_t>(o)] + first;
        lastSourceRow_[static_cast<std::size_t>(o)] = rows_.first[static_cast<std::size_t>(o)] + last;
    }
    for (auto& sums : sums_) sums.assign((static_cast<std::size_t>(sourceWidth) + 1) * 4, 0);
    // Every pixel is written as its row is finished.
    out_.Reshape(width, height);
}

void AreaShrinker::AddRow(const std::uint32_t* row) {
    const int r = nextSourceRow_++;
    const int height = out_.Height();
    const std::size_t bytes = static_cast<std::size_t>(sourceWidth_) * 4;
    const auto* in = reinterpret_cast<const std::uint8_t*>(row);
    // Shrinking, a source row falls into at most two output rows.
    for (int o = nextOutputRow_; o < std::min(nextOutputRow_ + 2, height); ++o) {
        const std::size_t oy = static_cast<std::size_t>(o);
        if (firstSourceRow_[oy] > r) break;
        if (lastSourceRow_[oy] < r) continue;
        const std::uint16_t weight = rows_.weights[oy * rows_.count + static_cast<std::size_t>(r - rows_.first[oy])];
        // Each pixel's four bytes are summed as they lie in memory (B, G, R
        // and the unused byte), which the compiler turns into wide vector code.
        std::uint16_t* sum = sums_[o & 1].data();
        for (std::size_t i = 0; i < bytes; ++i) sum[i] = static_cast<std::uint16_t>(sum[i] + in[i] * weight);
    }
    while (nextOutputRow_ < height && lastSourceRow_[static_cast<std::size_t>(nextOutputRow_)] <= r) {
        std::vector<std::uint16_t>& sums = sums_[nextOutputRow_ & 1];
        FinishRow(nextOutputRow_, sums.data());
        std::fill(sums.begin(), sums.end(), 0);
        ++nextOutputRow_;
    }
}

void AreaShrinker::FinishRow(int outputRow, const std::uint16_t* sums) {
    std::uint32_t* out = out_.Row(outputRow);
    const int width = out_.Width(), count = columns_.count;
    int ox = 0;
#if defined(__SSE2__)
    // Two taps at a time: the sums of two neighbouring source pixels are
    // interleaved channel by channel and multiplied and added with their
    // two weights in one step. An odd last tap pairs with a zero weight
    // (and the zero pixel past the row's end).
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i unbias = _mm_set1_epi32((32768 * kColumnUnit) + (1 << (kShift - 1)));
    const auto pixelSum = [&](int x) {
        const std::size_t o = static_cast<std::size_t>(x);
        const std::uint16_t* v = sums + static_cast<std::size_t>(columns_.first[o]) * 4;
        const std::uint16_t* w = &columns_.weights[o * count];
        __m128i total = unbias;
        for (int k = 0; k < count; k += 2, v += 8) {
            const __m128i two = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v)), bias);
            const __m128i paired = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));
            const std::uint32_t second = k + 1 < count ? w[k + 1] : 0;
            const __m128i weights = _mm_set1_epi32(static_cast<int>(w[k] | second << 16));
            total = _mm_add_epi32(total, _mm_madd_epi16(paired, weights));
        }
        return _mm_srli_epi32(total, kShift);
    };
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; ox + 4 <= width; ox += 4) {
        const __m128i low = _mm_packs_epi32(pixelSum(ox), pixelSum(ox + 1));
        const __m128i high = _mm_packs_epi32(pixelSum(ox + 2), pixelSum(ox + 3));
        const __m128i pixels = _mm_or_si128(_mm_packus_epi16(low, high), opaque);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + ox), pixels);
    }
#endif
    for (; ox < width; ++ox) {
        const std::size_t o = static_cast<std::size_t>(ox);
        out[ox] = ShrunkPixel(sums + static_cast<std::size_t>(columns_.first[o]) * 4, &columns_.weights[o * count],
                              count);
    }
}

TBitmap AreaDownscale(const TBitmap& source, int width, int height) {
    if (source.Empty() || width <= 0 || height <= 0) return TBitmap(std::max(width, 0), std::max(height, 0));
    width = std::min(width, source.Width());
    height = std::min(height, source.Height());
    if (width == source.Width() && height == source.Height()) return source;
    TBitmap out;
    AreaShrinker shrinker(source.Width(), source.Height(), width, height, out);
    for (int y = 0; y < source.Height(); ++y) shrinker.AddRow(source.Row(y));
    return out;
}

}  // namespace folivo
