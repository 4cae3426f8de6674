#pragma once

// Arithmetic for animation steps and page edges that come from outside (a
// speed in the settings file, a rectangle in a book file): a sum or a
// difference that would leave the range of int stops at its end instead, so
// an edge that runs past the screen simply ends the step.

#include <limits>

namespace folivo {

// a + b, held at the ends of int instead of overflowing.
constexpr int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// a - b, held at the ends of int instead of overflowing.
constexpr int SaturatingSub(int a, int b) {
    int difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace folivo
