#pragma once

// Reading-loop runs recorded frame by frame: a book of page-table rows
// alone, and what each presented frame showed of the turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "BookFixture.h"
#include "viewer/screens/ReadingLoop.h"

namespace folivo::testing {

// A book whose page table says every page is width × height; no page
// surfaces unless a test loads some.
inline void TableBook(TForm1& form, int lastPage, TReadingDirection direction, int width = 400, int height = 300) {
    TBook& book = TForm1TestAccess::Book(form);
    for (int i = 0; i <= lastPage + 1; ++i) book.SetPage(i, {0, 0, width, height});
    book.LastPage = lastPage;
    book.ReadingDirection = direction;
    TForm1TestAccess::SetScreenMode(form, TScreenMode::Reading);
}

struct Frame {
    bool turning;
    int leafLeft, leafRight;
    int leftPage, rightPage;
};

// Each page of ColouredBook is one flat colour that names it.
constexpr std::uint32_t PageColour(int page) { return 0xFF200000u | static_cast<std::uint32_t>(page); }

// Where a frame shows the turning leaf: the run of the moving page's colour
// along the middle row, or the spine when none of it shows.
inline std::pair<int, int> LeafEdges(const Surface& frame, int movingPage) {
    const int y = frame.Height() / 2;
    int left = -1, right = -1;
    for (int x = 0; x < frame.Width(); ++x) {
        if (frame.At(x, y) != PageColour(movingPage)) continue;
        if (left < 0) left = x;
        right = x + 1;
    }
    if (left < 0) return {frame.Width() / 2, frame.Width() / 2};
    return {left, right};
}

// Runs the reading loop until the script ends the program, recording each
// presented frame.
inline std::vector<Frame> Record(BookFixture& f) {
    std::vector<Frame> frames;
    f.machine.OnPresent([&](const Surface& picture, int) {
        const TReadingState& r = f.form.Reading();
        const auto [leafLeft, leafRight] = LeafEdges(picture, r.MovingPage);
        frames.push_back({r.TurnDirection != TTurnDirection::None, leafLeft, leafRight, r.LeftPage, r.RightPage});
    });
    EXPECT_THROW(f.Read(), ProcessEnded);
    return frames;
}

// How many turns the frames show, and how many frames the longest took.
struct Turns {
    int count = 0;
    int longest = 0;
};
inline Turns CountTurns(const std::vector<Frame>& frames) {
    Turns turns;
    int length = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i].turning) {
            length = 0;
            continue;
        }
        if (length++ == 0) ++turns.count;
        turns.longest = std::max(turns.longest, length);
    }
    return turns;
}


}  // namespace folivo::testing
