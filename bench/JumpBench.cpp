// How long after a jump to a far spread its pages are sharp: a 100-page
// book of 2400 × 3400 scans in 1024 × 768 full screen on 1920 × 1080 and on
// 3840 × 2160 displays, jumping between its last and first spreads with End
// and Home, and between two pairs of the thumbnail index with a click, made
// at once or after the pointer rested on the pair for 250 ms (the index has
// the spread under the pointer made meanwhile). The time runs from the last
// present before the key or the click to the first present that shows the
// new spread with both pages laid over at the display's pixels.
//
// And the same jumps with End and Home in books of AVIF, JPEG XL and HEIF
// pages (12 copies of one 2400 × 3400 scan, made by the formats' own
// encoders), beside a book of as many JPEG scans in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "BenchBooks.h"
#include "BenchViewer.h"
#include "Form1TestAccess.h"
#include "Medians.h"
#include "ScanPage.h"
#include "core/fs/WinFiles.h"
#include "viewer/screens/ReadingLoop.h"

namespace {

using Input = folivo::HeadlessPlatform::Input;
using Clock = std::chrono::steady_clock;

using folivo::bench::Median;

// How the reader jumps: End and Home, or a click on a pair in the thumbnail
// index after the pointer rested on it for hoverMs.
enum class Way { Keys, Index };

// The middle of the index's pair (m, n) on the 1024 × 768 screen, and the
// first page it opens with the grid at its top.
struct Pair {
    int x, y, page;
};
constexpr Pair kPairs[] = {{194 + 106 * 4 + 106, 144 + 96 * 4 + 48, 28}, {194 + 106, 144 + 48, 0}};

void JumpsInBook(benchmark::State& state, const folivo::bench::Book& book, int displayWidth, int displayHeight, Way way,
                 int hoverMs) {
    constexpr int kJumps = 12;
    constexpr int kReaderPauseMs = 700;
    if (book.pages.empty()) return state.SkipWithError("the book's pages could not be made");
    for (auto _ : state) {
        folivo::bench::Viewer viewer(1024, 768);
        if (const folivo::Result<std::string> plugIns = folivo::HostToWin(FOLIVO_PLUGIN_DIR))
            viewer.form.PlugIns().LoadPlugIns(*plugIns + "\\*.spi");
        viewer.machine.SetDisplayPixels(displayWidth, displayHeight);
        viewer.LoadWhole(book.windowsPath);
        const int last = viewer.form.CurrentBook().LastSpread();

        std::vector<double> jumps;
        enum class Phase { Reading, OpeningIndex, Pointing, Awaiting } phase = Phase::Reading;
        int settled = 0;
        int destination = 0;
        auto pressed = Clock::now(), settledAt = Clock::now(), pointedAt = Clock::now();
        // Meanwhile the window's loop would wait for input; this one's
        // passes run on, so they rest between presents rather than take a
        // core from the pictures being made.
        const auto rest = [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); };
        viewer.machine.OnPresent([&](const folivo::Surface&, int index) {
            const auto now = Clock::now();
            const folivo::TReadingState& reading = viewer.form.Reading();
            const bool sharp = viewer.form.Screen().PicturesPresented().size() == 2;
            switch (phase) {
                case Phase::Awaiting:
                    if (!reading.Reading || reading.LeftPage != destination || !sharp) return;
                    jumps.push_back(folivo::bench::Milliseconds(now - pressed));
                    phase = Phase::Reading;
                    settled = 0;
                    [[fallthrough]];
                case Phase::Reading: {
                    // A reader's next jump comes a while after the spread
                    // before it settled: by then the pictures ahead of it
                    // are made.
                    if (++settled == 1) settledAt = now;
                    if (now - settledAt < std::chrono::milliseconds(kReaderPauseMs)) return rest();
                    const bool more = static_cast<int>(jumps.size()) < kJumps;
                    const Pair& pair = kPairs[jumps.size() % 2];
                    folivo::Key key = folivo::Key::Escape;
                    if (more && way == Way::Keys) key = jumps.size() % 2 == 0 ? folivo::Key::End : folivo::Key::Home;
                    if (more && way == Way::Index) key = folivo::Key::Space;
                    destination = way == Way::Index ? pair.page : jumps.size() % 2 == 0 ? last : 0;
                    viewer.machine.AtFrame(index + 1, Input::Press(key));
                    viewer.machine.AtFrame(index + 2, Input::Release(key));
                    pressed = Clock::now();
                    if (more) phase = way == Way::Index ? Phase::OpeningIndex : Phase::Awaiting;
                    return;
                }
                case Phase::OpeningIndex: {
                    if (reading.Reading) return;
                    const Pair& pair = kPairs[jumps.size() % 2];
                    viewer.machine.AtFrame(index + 1, Input::Move(pair.x, pair.y));
                    pointedAt = now;
                    phase = Phase::Pointing;
                    return;
                }
                case Phase::Pointing: {
                    if (now - pointedAt < std::chrono::milliseconds(hoverMs)) return rest();
                    const Pair& pair = kPairs[jumps.size() % 2];
                    viewer.machine.AtFrame(index + 1, Input::Down(folivo::MouseButton::Left, pair.x, pair.y));
                    viewer.machine.AtFrame(index + 2, Input::Up(folivo::MouseButton::Left, pair.x, pair.y));
                    pressed = Clock::now();
                    phase = Phase::Awaiting;
                    return;
                }
            }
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

void JumpToSharp(benchmark::State& state, int displayWidth, int displayHeight, Way way, int hoverMs) {
    JumpsInBook(state, folivo::bench::MakeBook(100, 2400, 3400), displayWidth, displayHeight, way, hoverMs);
}

std::string ScanPng() {
    return folivo::testing::MakePng(folivo::bench::kScanWidth, folivo::bench::kScanHeight,
                                    [](int x, int y) { return folivo::bench::ScanPixel(x, y, true); });
}

// Keys on a 1920 × 1080 display in a book of 12 pages of one format.
void JumpToSharpIn(benchmark::State& state, const char* ext, const char* encode) {
    const folivo::bench::Book& book = *ext == 'j' && ext[1] == 'p'
                                          ? folivo::bench::MakeBook(12, 2400, 3400)
                                          : folivo::bench::MakeBookOf(ext, encode, 12, ScanPng);
    JumpsInBook(state, book, 1440, 1080, Way::Keys, 0);
}

void OneRun(benchmark::internal::Benchmark* bench) { bench->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime(); }

BENCHMARK_CAPTURE(JumpToSharp, keys_on_1920x1080, 1440, 1080, Way::Keys, 0)->Apply(OneRun);
BENCHMARK_CAPTURE(JumpToSharp, keys_on_3840x2160, 2880, 2160, Way::Keys, 0)->Apply(OneRun);
BENCHMARK_CAPTURE(JumpToSharp, index_click_at_once_on_1920x1080, 1440, 1080, Way::Index, 0)->Apply(OneRun);
BENCHMARK_CAPTURE(JumpToSharp, index_click_at_once_on_3840x2160, 2880, 2160, Way::Index, 0)->Apply(OneRun);
BENCHMARK_CAPTURE(JumpToSharp, index_pointed_250ms_on_1920x1080, 1440, 1080, Way::Index, 250)->Apply(OneRun);
BENCHMARK_CAPTURE(JumpToSharp, index_pointed_250ms_on_3840x2160, 2880, 2160, Way::Index, 250)->Apply(OneRun);

BENCHMARK_CAPTURE(JumpToSharpIn, jpeg_book, "jpg", "")->Apply(OneRun);
BENCHMARK_CAPTURE(JumpToSharpIn, avif_book, "avif", "avifenc -s 8 -y 420 page.png page.avif")->Apply(OneRun);
BENCHMARK_CAPTURE(JumpToSharpIn, jxl_book, "jxl", "cjxl page.png page.jxl -d 1 -e 3")->Apply(OneRun);
BENCHMARK_CAPTURE(JumpToSharpIn, heif_book, "heic", "heif-enc -q 80 -p preset=ultrafast page.png -o page.heic")
    ->Apply(OneRun);

}  // namespace
