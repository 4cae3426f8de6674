// What a screen with nothing moving costs: the viewer's title and a reading
// page, each left alone in a Qt window, in the
// process's CPU seconds per wall second (the cpu_s_per_min counter: over a
// minute). Each screen is run twice in the same process: drawing and
// presenting every pass, as the loops did before they waited for input
// (reference), and waiting. The measuring starts once the screen has
// settled. Under X (DISPLAY set) the
// frames go to the X server, whose work is not counted; otherwise Qt's
// offscreen platform takes them. IDLE_BENCH_SECONDS sets the time measured
// per run (3 s unless given).

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Form1TestAccess.h"
#include "TestImages.h"
#include "core/book/PageEntry.h"
#include "core/book/WriteRows.h"
#include "core/fs/AtomicFile.h"
#include "core/fs/DriveMap.h"
#include "viewer/platform/qt/QtPlatform.h"
#include "viewer/screens/BookLoading.h"
#include "viewer/screens/ReadingLoop.h"
#include "viewer/screens/TitleScreen.h"

namespace {

namespace fs = std::filesystem;
using namespace folivo;

constexpr int kPageWidth = 1200, kPageHeight = 1700, kPages = 6;

// Drive C: is the benchmark's folder: a book of scans, and the program
// folder.
struct IdleLibrary {
    IdleLibrary() : folder(fs::temp_directory_path() / "folivo-bench-idle"), program(folder / "program") {
        fs::create_directories(program);
        std::vector<std::string> rows;
        for (int i = 0; i < kPages; ++i) {
            const std::string name = "page" + std::to_string(i) + ".jpg";
            if (!fs::exists(folder / name))
                (void)ReplaceFileContents(folder / name, testing::MakeScannedPageJpeg(kPageWidth, kPageHeight, i));
            rows.push_back(FormatEntryLine({0, 0, kPageWidth, kPageHeight, "c:\\" + name}));
        }
        DriveMap map = DriveMap::Defaults();
        map.Set('C', folder);
        DriveMap::SetCurrent(map);
        (void)WriteRows(book, rows);
    }
    fs::path folder;
    fs::path program;
    std::string book = "c:\\book.folvR";
};

const IdleLibrary& Library() {
    static const IdleLibrary library;
    return library;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double MeasuredSeconds() {
    const char* given = std::getenv("IDLE_BENCH_SECONDS");
    const double seconds = given ? std::atof(given) : 0.0;
    return seconds > 0.0 ? seconds : 3.0;
}

enum Screen { kTitle, kReading };

// One run of a screen: left alone for the settling time, measured for the
// time asked, then ended with Escape. Returns CPU seconds per wall second.
double IdleRun(Screen which, bool waits, benchmark::State& state) {
    const IdleLibrary& library = Library();
    QtPlatform machine;
    machine.SetWaitsForInput(waits);
    TForm1 form(machine, library.program);
    TForm1TestAccess::MakeDisplay(form, TDisplayKind::Window, 640, 480);
    TForm1TestAccess::Settings(form).PageSpeed = 1000;
    const TScreenServices services = TForm1TestAccess::Services(form);
    if (which == kReading) {
        const TBookLoad load = LoadBook(TForm1TestAccess::BookLoadingParts(form), library.book);
        if (!load.Loaded) state.SkipWithError("the book did not load");
    }

    using Clock = std::chrono::steady_clock;
    const auto settle = std::chrono::milliseconds(500);
    const auto measured = std::chrono::duration<double>(MeasuredSeconds());
    double cpuAtStart = 0, cpuAtEnd = 0;
    Clock::time_point start, end;
    QTimer::singleShot(settle, [&] {
        start = Clock::now();
        cpuAtStart = CpuSeconds();
    });
    QTimer::singleShot(settle + std::chrono::duration_cast<std::chrono::milliseconds>(measured), [&] {
        end = Clock::now();
        cpuAtEnd = CpuSeconds();
        QCoreApplication::postEvent(&machine.Window(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    try {
        switch (which) {
            case kTitle:
                TitleScreen(services, TForm1TestAccess::TitleParts(form));
                break;
            case kReading:
                ReadingLoop(services, form.CurrentBook(), TForm1TestAccess::Settings(form),
                            TForm1TestAccess::ReadingState(form));
                break;
        }
        state.SkipWithError("the screen ended before Escape");
    } catch (const ProcessEnded&) {
    }
    return (cpuAtEnd - cpuAtStart) / std::chrono::duration<double>(end - start).count();
}

// Argument 0: the screen (title, reading page); 1: 0 draws every
// pass (the reference), 1 waits for input.
void IdleScreen(benchmark::State& state) {
    double perSecond = 0;
    for (auto _ : state) {
        perSecond = IdleRun(static_cast<Screen>(state.range(0)), state.range(1) != 0, state);
        state.SetIterationTime(MeasuredSeconds());
    }
    state.counters["cpu_s_per_s"] = perSecond;
    state.counters["cpu_s_per_min"] = perSecond * 60;
}
BENCHMARK(IdleScreen)
    ->ArgNames({"screen", "waits"})
    ->ArgsProduct({{kTitle, kReading}, {0, 1}})
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
