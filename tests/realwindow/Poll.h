#pragma once

// Every wait of the real-window cases: a condition checked again and again
// until it holds or the bound has passed.

#include <algorithm>
#include <chrono>
#include <thread>

namespace realwindow {

// A check that takes long (a screenshot searched pixel by pixel) is
// followed by a pause as long as itself, so that the waiting never takes
// more than half a core from the programs it waits for on a busy machine.
template <typename Condition>
bool PollUntil(Condition condition, std::chrono::milliseconds bound,
               std::chrono::milliseconds step = std::chrono::milliseconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const auto checked = std::chrono::steady_clock::now();
        if (condition()) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(now - checked);
        std::this_thread::sleep_for(std::max(step, took));
    }
}

}  // namespace realwindow
