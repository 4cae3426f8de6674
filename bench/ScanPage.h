#pragma once

// A scanned page of 2400 × 3400, as the decode benchmarks use it: paper
// with text-like strokes, and, when noisy, the sensor noise a scanner adds,
// so that it compresses like a real scan.

#include <cstdint>

namespace folivo::bench {

inline constexpr int kScanWidth = 2400;
inline constexpr int kScanHeight = 3400;

inline std::uint32_t ScanPixel(int x, int y, bool noisy) {
    // Sensor noise: a well-mixed hash of the position, a few levels deep.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    if (!noisy) h = 0;
    const bool ink = ((x / 7 + y / 23) % 5 == 0) && (y % 40 < 28);
    const unsigned v = ink ? 30 + (h >> 28) : 235 + (h >> 29);
    return v << 16 | v << 8 | (v - 8);
}

}  // namespace folivo::bench
