#pragma once

// What the benchmarks that time by hand report: the median of their runs,
// in milliseconds.

#include <algorithm>
#include <chrono>
#include <vector>

namespace folivo::bench {

// The middle value, or the mean of the two middle ones; 0 for none.
inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <typename Duration>
double Milliseconds(Duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace folivo::bench
