// What showing one frame of the 1024 × 768 back buffer costs the viewer
// before it goes to the window system: the buffer scaled to the display
// area by nearest pixels. One to one on a 1024 × 768 screen (the
// reference), 1440 × 1080 on a 1920 × 1080 one and 2880 × 2160 on a
// 3840 × 2160 one; at 60 frames a second a frame has 16.7 ms in all.

#include <benchmark/benchmark.h>

#include <cstdint>

#include <QImage>

#include "viewer/platform/qt/NearestScale.h"

namespace {

void ScaleFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    folivo::Surface backBuffer(1024, 768);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) backBuffer.Row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(x * 7 + y * 13);
    QImage frame(width, height, QImage::Format_RGB32);
    for (auto _ : state) {
        folivo::ScaleNearest(backBuffer, {0, 0, 1024, 768}, frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(ScaleFrame)
    ->ArgNames({"w", "h"})
    ->Args({1024, 768})
    ->Args({1440, 1080})
    ->Args({2880, 2160})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
