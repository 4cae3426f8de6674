// One present of a 1024 × 768 back buffer through the Qt backend to a real X
// window, in the program's own CPU time (the X server's work is not ours).
// Needs a display: run with DISPLAY set (under Xvfb, say); without one the
// benchmark says so and is skipped. Presents are unpaced and uncoalesced
// (a rate of 0), so each one is shown.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "viewer/platform/qt/QtPlatform.h"

namespace {

void Present1024(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no X display: set DISPLAY");
        return;
    }
    folivo::QtPlatform platform(0);
    platform.SetDisplay({false, 1024, 768});
    folivo::Surface backBuffer(1024, 768);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) backBuffer.Row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(x * y);
    for (int i = 0; i < 20; ++i) platform.ProcessMessages();  // mapped and framed
    std::uint32_t frame = 0;
    for (auto _ : state) {
        backBuffer.Row(0)[0] = ++frame;  // a frame of its own each time
        platform.Present(backBuffer, {0, 0, 1024, 768});
        platform.ProcessMessages();
    }
}
BENCHMARK(Present1024)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
