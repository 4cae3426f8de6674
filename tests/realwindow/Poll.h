#pragma once

// Every wait of the real-window cases: a condition checked again and again
// until it holds or the bound has passed.

#include <chrono>
#include <thread>

namespace realwindow {

template <typename Condition>
bool PollUntil(Condition condition, std::chrono::milliseconds bound,
               std::chrono::milliseconds step = std::chrono::milliseconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(step);
    }
}

}  // namespace realwindow
