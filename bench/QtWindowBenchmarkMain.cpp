// The entry of benchmarks that run the Qt backend's window: on the real
// display where there is one, to measure what happens there; without one Qt
// still starts, offscreen, for the benchmark to run or to say why it skips.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <QApplication>

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
