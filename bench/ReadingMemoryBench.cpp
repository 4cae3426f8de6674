// Memory while reading a 500-page book of 2400 × 3400 scans, read forward
// thirty spreads as a reader does: in 1024 × 768 full screen on a
// 3840 × 2160 display (the settled pages drawn at the display's pixels from
// pictures made near the reader) and in the 640 × 480 window. The process
// before the book is opened is the reference: the figures are the whole
// process's resident set, and what of it the pages and the display
// pictures hold. The same run times each turn from the key to the first
// frame of the leaf in motion.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "BenchBooks.h"
#include "BenchViewer.h"
#include "ResidentMemory.h"
#include "Form1TestAccess.h"
#include "viewer/screens/BookLoading.h"
#include "viewer/screens/ReadingLoop.h"

namespace {

using Input = folivo::HeadlessPlatform::Input;

using folivo::bench::ResidentMegabytes;

// bufferWidth × bufferHeight is the layout in use; displayWidth ×
// displayHeight the pixels it is shown on (the same for the plain window).
void ReadingMemory(benchmark::State& state, int bufferWidth, int bufferHeight, int displayWidth, int displayHeight) {
    constexpr int kTurns = 30;
    const folivo::bench::Book& book = folivo::bench::MakeBook(500, 2400, 3400);
    for (auto _ : state) {
        const double before = ResidentMegabytes();
        folivo::bench::Viewer viewer(bufferWidth, bufferHeight);
        viewer.machine.SetDisplayPixels(displayWidth, displayHeight);
        viewer.LoadWhole(book.windowsPath);
        const double loaded = ResidentMegabytes();
        const double pageBytes = static_cast<double>(viewer.PageBytes());

        // Each turn is asked for once the spread has settled for a few
        // frames, as a reader's next key comes; the time is from the last
        // settled present to the first present of the leaf in motion, the
        // pass that sees the key lying between.
        double peak = loaded, slowestMotion = 0, motionSum = 0, heldPictures = 0;
        int motions = 0, settled = 0;
        bool awaitingMotion = false;
        auto pressed = std::chrono::steady_clock::now();
        viewer.machine.OnPresent([&](const folivo::Surface&, int index) {
            peak = std::max(peak, ResidentMegabytes());
            const auto now = std::chrono::steady_clock::now();
            const bool turning = viewer.form.Reading().TurnDirection != folivo::TTurnDirection::None;
            if (turning) {
                settled = 0;
                if (awaitingMotion) {
                    const double ms = std::chrono::duration<double, std::milli>(now - pressed).count();
                    slowestMotion = std::max(slowestMotion, ms);
                    motionSum += ms;
                    ++motions;
                    awaitingMotion = false;
                }
                return;
            }
            if (awaitingMotion || ++settled < 3) return;
            if (const folivo::DisplayPictures* pictures = viewer.form.Screen().HeldDisplayPictures())
                heldPictures = std::max(heldPictures, static_cast<double>(pictures->HeldBytes()));
            const bool more = motions < kTurns;
            const folivo::Key key = more ? folivo::Key::Right : folivo::Key::Escape;
            viewer.machine.AtFrame(index + 1, Input::Press(key));
            viewer.machine.AtFrame(index + 2, Input::Release(key));
            awaitingMotion = more;
            pressed = std::chrono::steady_clock::now();
        });
        try {
            folivo::ReadingLoop(folivo::TForm1TestAccess::Services(viewer.form), viewer.form.CurrentBook(),
                                folivo::TForm1TestAccess::Settings(viewer.form),
                                folivo::TForm1TestAccess::ReadingState(viewer.form));
        } catch (const folivo::ProcessEnded&) {
        }
        state.counters["MB_before"] = before;
        state.counters["MB_loaded"] = loaded;
        state.counters["MB_peak_reading"] = peak;
        state.counters["MB_pages"] = pageBytes / 1e6;
        state.counters["MB_display_pictures_max"] = heldPictures / 1e6;
        state.counters["turns"] = motions;
        state.counters["key_to_motion_ms_mean"] = motions ? motionSum / motions : 0.0;
        state.counters["key_to_motion_ms_max"] = slowestMotion;
    }
}

BENCHMARK_CAPTURE(ReadingMemory, Window640, 640, 480, 640, 480)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(ReadingMemory, FullScreen1024_on_3840x2160, 1024, 768, 2880, 2160)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
