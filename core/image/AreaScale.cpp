#include "core/image/AreaScale.h"

#include <algorithm>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define FOLIVO_SHRINK_AVX2 1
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

// Each pixel's four bytes are summed as they lie in memory (B, G, R and
// the unused byte), which the compiler turns into wide vector code; the
// processor's widest is chosen when the program starts.
#if defined(FOLIVO_SHRINK_AVX2)
__attribute__((target_clones("avx2", "default")))
#endif
void StartRowSums(std::uint16_t* sums, const std::uint8_t* in, std::size_t bytes, std::uint16_t weight) {
    for (std::size_t i = 0; i < bytes; ++i) sums[i] = static_cast<std::uint16_t>(in[i] * weight);
}

#if defined(FOLIVO_SHRINK_AVX2)
__attribute__((target_clones("avx2", "default")))
#endif
void AddToRowSums(std::uint16_t* sums, const std::uint8_t* in, std::size_t bytes, std::uint16_t weight) {
    for (std::size_t i = 0; i < bytes; ++i) sums[i] = static_cast<std::uint16_t>(sums[i] + in[i] * weight);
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
    // Each output pixel's column weights two by two, as one 32-bit lane.
    const int pairs = (columns_.count + 1) / 2;
    pairWeights_.resize(static_cast<std::size_t>(width) * pairs);
    for (int o = 0; o < width; ++o)
        for (int k = 0; k < pairs; ++k) {
            const std::uint16_t* w = &columns_.weights[static_cast<std::size_t>(o) * columns_.count];
            const std::uint32_t second = 2 * k + 1 < columns_.count ? w[2 * k + 1] : 0;
            pairWeights_[static_cast<std::size_t>(o) * pairs + k] = static_cast<std::int32_t>(w[2 * k] | second << 16);
        }
#if defined(FOLIVO_SHRINK_AVX2)
    wideWeights_.resize(pairWeights_.size() * 4);
    for (int o = 0; o < width; ++o)
        for (int k = 0; k < pairs; ++k)
            for (int copy = 0; copy < 4; ++copy)
                wideWeights_[(static_cast<std::size_t>(k) * width + o) * 4 + copy] =
                    pairWeights_[static_cast<std::size_t>(o) * pairs + k];
#endif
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
        // An output row's first source row starts its sums afresh.
        if (r == firstSourceRow_[oy])
            StartRowSums(sums_[o & 1].data(), in, bytes, weight);
        else
            AddToRowSums(sums_[o & 1].data(), in, bytes, weight);
    }
    while (nextOutputRow_ < height && lastSourceRow_[static_cast<std::size_t>(nextOutputRow_)] <= r) {
        FinishRow(nextOutputRow_, sums_[nextOutputRow_ & 1].data());
        ++nextOutputRow_;
    }
}

#if defined(__SSE2__)
namespace {

// Two taps at a time: the sums of two neighbouring source pixels are
// interleaved channel by channel and multiplied and added with their two
// weights in one step. An odd last tap pairs with a zero weight (and the
// zero pixel past the row's end). Pairs is the count of pairs when it is
// known when compiling, so that the common shrinks run unrolled.
template <int Pairs>
__m128i PixelSum(const std::uint16_t* v, const std::int32_t* pairWeights, int pairs) {
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    __m128i total = _mm_set1_epi32((32768 * kColumnUnit) + (1 << (kShift - 1)));
    const int n = Pairs > 0 ? Pairs : pairs;
    for (int k = 0; k < n; ++k, v += 8) {
        const __m128i two = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v)), bias);
        const __m128i paired = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));
        total = _mm_add_epi32(total, _mm_madd_epi16(paired, _mm_set1_epi32(pairWeights[k])));
    }
    return _mm_srli_epi32(total, kShift);
}

// Whole groups of four pixels from x on; gives where it stopped.
template <int Pairs>
int ShrinkColumns(const std::uint16_t* sums, const AreaShrinker::Taps& columns, const std::int32_t* pairWeights,
                  int pairs, int x, int width, std::uint32_t* out) {
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const auto sum = [&](int x) {
        return PixelSum<Pairs>(sums + static_cast<std::size_t>(columns.first[static_cast<std::size_t>(x)]) * 4,
                               pairWeights + static_cast<std::size_t>(x) * pairs, pairs);
    };
    for (; x + 4 <= width; x += 4) {
        const __m128i low = _mm_packs_epi32(sum(x), sum(x + 1));
        const __m128i high = _mm_packs_epi32(sum(x + 2), sum(x + 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(_mm_packus_epi16(low, high), opaque));
    }
    return x;
}

// Runs `shrink` with the count of pairs known when compiling where it is a
// common one, and 0 (counted at run time) otherwise.
template <typename Shrink>
int WithPairCount(int pairs, Shrink shrink) {
    switch (pairs) {
        case 1:
            return shrink(std::integral_constant<int, 1>{});
        case 2:
            return shrink(std::integral_constant<int, 2>{});
        case 3:
            return shrink(std::integral_constant<int, 3>{});
        default:
            return shrink(std::integral_constant<int, 0>{});
    }
}

#if defined(FOLIVO_SHRINK_AVX2)
// The same two pixels at a time, one in each half of a 256-bit register,
// on processors with AVX2. The pair weights are laid out pair by pair,
// each four times over, so that two neighbouring pixels' are one load.
template <int Pairs>
__attribute__((target("avx2"))) __m256i PixelPairSum(const std::uint16_t* a, const std::uint16_t* b,
                                                     const std::int32_t* weights, std::size_t pairStride, int pairs) {
    const __m256i bias = _mm256_set1_epi16(static_cast<short>(0x8000));
    __m256i total = _mm256_set1_epi32((32768 * kColumnUnit) + (1 << (kShift - 1)));
    const int n = Pairs > 0 ? Pairs : pairs;
    for (int k = 0; k < n; ++k, a += 8, b += 8, weights += pairStride) {
        const __m256i two = _mm256_xor_si256(
            _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a))),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)), 1),
            bias);
        const __m256i paired = _mm256_unpacklo_epi16(two, _mm256_srli_si256(two, 8));
        const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights));
        total = _mm256_add_epi32(total, _mm256_madd_epi16(paired, w));
    }
    return _mm256_srli_epi32(total, kShift);
}

// Whole groups of eight pixels; gives where it stopped.
template <int Pairs>
__attribute__((target("avx2"))) int ShrinkColumnsWide(const std::uint16_t* sums, const AreaShrinker::Taps& columns,
                                                      const std::int32_t* wideWeights, int pairs, int width,
                                                      std::uint32_t* out) {
    const std::size_t pairStride = static_cast<std::size_t>(width) * 4;
    // Pixels x and x + 1. (A lambda would not have the function's target.)
#define FOLIVO_PIXEL_PAIR(x)                                                                                     \
    PixelPairSum<Pairs>(sums + static_cast<std::size_t>(columns.first[static_cast<std::size_t>(x)]) * 4,        \
                        sums + static_cast<std::size_t>(columns.first[static_cast<std::size_t>(x) + 1]) * 4,    \
                        wideWeights + static_cast<std::size_t>(x) * 4, pairStride, pairs)
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // After packing, the halves hold pixels 0, 2, 4, 6 and 1, 3, 5, 7.
    const __m256i inOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i low = _mm256_packs_epi32(FOLIVO_PIXEL_PAIR(x), FOLIVO_PIXEL_PAIR(x + 2));
        const __m256i high = _mm256_packs_epi32(FOLIVO_PIXEL_PAIR(x + 4), FOLIVO_PIXEL_PAIR(x + 6));
        const __m256i pixels = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(low, high), inOrder);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_or_si256(pixels, opaque));
    }
#undef FOLIVO_PIXEL_PAIR
    return x;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

}  // namespace
#endif

void AreaShrinker::FinishRow(int outputRow, const std::uint16_t* sums) {
    std::uint32_t* out = out_.Row(outputRow);
    const int width = out_.Width(), count = columns_.count;
    int ox = 0;
#if defined(__SSE2__)
    const int pairs = (count + 1) / 2;
#if defined(FOLIVO_SHRINK_AVX2)
    if (HasAvx2())
        ox = WithPairCount(pairs, [&](auto known) {
            return ShrinkColumnsWide<decltype(known)::value>(sums, columns_, wideWeights_.data(), pairs, width, out);
        });
#endif
    ox = WithPairCount(pairs, [&](auto known) {
        return ShrinkColumns<decltype(known)::value>(sums, columns_, pairWeights_.data(), pairs, ox, width, out);
    });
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
