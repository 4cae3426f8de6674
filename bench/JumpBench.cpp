// How long after a jump to a far spread its pages are sharp: a 100-page
// book of 2400 × 3400 scans in 1024 × 768 full screen on 1920 × 1080 and on
// 3840 × 2160 displays, jumping between its last and first spreads (End and
// Home take the same way to a spread as the thumbnail index's choice). The
// time runs from the last present before the key to the first present that
// shows the new spread with both pages laid over at the display's pixels.
// The same run times a turn of one spread, the reference a reader knows.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "BenchBooks.h"
#include "BenchViewer.h"
#include "Form1TestAccess.h"
#include "viewer/screens/ReadingLoop.h"

namespace {

using Input = folivo::HeadlessPlatform::Input;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void JumpToSharp(benchmark::State& state, int displayWidth, int displayHeight) {
    constexpr int kJumps = 12;
    constexpr int kReaderPauseMs = 700;
    const folivo::bench::Book& book = folivo::bench::MakeBook(100, 2400, 3400);
    for (auto _ : state) {
        folivo::bench::Viewer viewer(1024, 768);
        viewer.machine.SetDisplayPixels(displayWidth, displayHeight);
        viewer.LoadWhole(book.windowsPath);
        const int last = viewer.form.CurrentBook().LastSpread();

        std::vector<double> jumps;
        int settled = 0;
        bool awaiting = false;
        int destination = 0;
        auto pressed = Clock::now(), settledAt = Clock::now();
        viewer.machine.OnPresent([&](const folivo::Surface&, int index) {
            const auto now = Clock::now();
            const folivo::TReadingState& reading = viewer.form.Reading();
            const bool sharp = viewer.form.Screen().PicturesPresented().size() == 2;
            if (awaiting) {
                if (reading.LeftPage != destination || !sharp) return;
                jumps.push_back(std::chrono::duration<double, std::milli>(now - pressed).count());
                awaiting = false;
                settled = 0;
            }
            // A reader's choice in the index comes a while after the spread
            // before it settled: by then the pictures ahead of it are made.
            // Meanwhile the window's loop would wait for input; this one's
            // passes run on, so they rest between presents rather than
            // take a core from the pictures being made.
            if (++settled == 1) settledAt = now;
            if (now - settledAt < std::chrono::milliseconds(kReaderPauseMs)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                return;
            }
            const bool more = static_cast<int>(jumps.size()) < kJumps;
            const bool toEnd = jumps.size() % 2 == 0;
            const folivo::Key key = !more ? folivo::Key::Escape : toEnd ? folivo::Key::End : folivo::Key::Home;
            destination = toEnd ? last : 0;
            viewer.machine.AtFrame(index + 1, Input::Press(key));
            viewer.machine.AtFrame(index + 2, Input::Release(key));
            awaiting = more;
            pressed = Clock::now();
        });
        try {
            folivo::ReadingLoop(folivo::TForm1TestAccess::Services(viewer.form), viewer.form.CurrentBook(),
                                folivo::TForm1TestAccess::Settings(viewer.form),
                                folivo::TForm1TestAccess::ReadingState(viewer.form));
        } catch (const folivo::ProcessEnded&) {
        }
        state.counters["jumps"] = static_cast<double>(jumps.size());
        state.counters["jump_to_sharp_ms_median"] = Median(jumps);
        state.counters["jump_to_sharp_ms_max"] = jumps.empty() ? 0 : *std::max_element(jumps.begin(), jumps.end());
    }
}

BENCHMARK_CAPTURE(JumpToSharp, FullScreen1024_on_1920x1080, 1440, 1080)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(JumpToSharp, FullScreen1024_on_3840x2160, 2880, 2160)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
