#pragma once

// What a screen showed, present by present: the picture, the clock and
// the cursor at each, and whatever else a test reads from the state then.

#include <cstdint>
#include <functional>
#include <vector>

#include "viewer/platform/headless/HeadlessPlatform.h"

namespace folivo::testing {

template <typename Extra>
struct FrameLog {
    struct Entry {
        Surface picture;
        std::uint32_t tick = 0;
        CursorShape cursor = CursorShape::Default;
        Extra extra{};
    };

    // Starts recording every present of the machine; `read` takes what the
    // test wants from the state, or from the frame, at that moment.
    FrameLog(HeadlessPlatform& machine, std::function<Extra()> read)
        : FrameLog(machine, [read = std::move(read)](const Surface&) { return read(); }) {}
    FrameLog(HeadlessPlatform& machine, std::function<Extra(const Surface&)> read) {
        machine.OnPresent([this, &machine, read = std::move(read)](const Surface& frame, int) {
            entries.push_back({frame, machine.TickCount(), machine.Cursor(), read(frame)});
        });
    }

    const Entry& operator[](std::size_t i) const { return entries.at(i); }
    std::size_t size() const { return entries.size(); }
    const Entry& back() const { return entries.back(); }

    std::vector<Entry> entries;
};

}  // namespace folivo::testing
