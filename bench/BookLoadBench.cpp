// Loading big books: books of 100 to 500 pages of 1200 × 1800 and of
// 2400 × 3400 JPEG pages, loaded by the viewer at 640 × 480 and at
// 1024 × 768, to the first spread ready to read and to the whole book made,
// against a plain sequential full-size decode of the same files with
// libjpeg-turbo. Also one reading frame at 1024 × 768 with a turn under
// way. The pages are made on the first run and kept in the temporary folder.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include <jpeglib.h>
#include <sys/mman.h>
#include <unistd.h>

#include "BenchBooks.h"
#include "BenchViewer.h"
#include "ResidentMemory.h"
#include "Form1TestAccess.h"
#include "TestImages.h"
#include "core/book/PageEntry.h"
#include "core/book/WriteRows.h"
#include "core/fs/AtomicFile.h"
#include "core/fs/DriveMap.h"
#include "core/image/AreaScale.h"
#include "core/image/JpegDecoder.h"
#include "core/image/PixelMemory.h"
#include "viewer/platform/headless/HeadlessPlatform.h"
#include "viewer/screens/BookLoading.h"
#include "viewer/screens/Furniture.h"

namespace {

namespace fs = std::filesystem;

using folivo::bench::Book;
using folivo::bench::MakeBook;
using folivo::bench::UseBook;

void PlainDecode(benchmark::State& state, int pages, int width, int height) {
    const Book& book = MakeBook(pages, width, height);
    for (auto _ : state) {
        for (const fs::path& page : book.pages) {
            folivo::TBitmap bitmap;
            (void)folivo::DecodeJpeg(*folivo::ReadFileContents(page), bitmap);
            benchmark::DoNotOptimize(bitmap.Data());
        }
    }
}

// The scale the load decodes a page at on a screen of this width (4:3):
// libjpeg-turbo's DCT scaling to the smallest size that still holds a half
// of the screen wide and the screen high.
int LoadDivisor(int screenWidth, int width, int height) {
    const double halfWidth = screenWidth / 2, screenHeight = screenWidth * 3 / 4;
    const double scale = std::max(std::min(1.0, halfWidth / width), std::min(1.0, screenHeight / height));
    for (int divisor : {8, 4, 2})
        if (1.0 / divisor >= scale) return divisor;
    return 1;
}

// One JPEG decoded by libjpeg-turbo as the load decodes it (same scale,
// inverse DCT and upsampling), into a buffer kept from page to page.
void DecodeOnly(const std::string& file, int divisor, std::vector<unsigned char>& buffer) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA;
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(divisor);
    info.dct_method = divisor > 1 ? JDCT_IFAST : JDCT_ISLOW;
    info.do_fancy_upsampling = divisor > 1 ? FALSE : TRUE;
    jpeg_start_decompress(&info);
    const std::size_t stride = std::size_t{info.output_width} * 4;
    if (buffer.size() < stride * info.output_height) buffer.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = buffer.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

// The decode limit of a load: every page read and decoded at the load's
// scale and nothing else, the pages shared out over as many threads as the
// machine has cores. A load cannot be faster than this.
void DecodeLimit(benchmark::State& state, int pages, int width, int height) {
    const Book& book = MakeBook(pages, width, height);
    const int divisor = LoadDivisor(static_cast<int>(state.range(0)), width, height);
    const int threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    for (auto _ : state) {
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&] {
                std::vector<unsigned char> buffer;
                for (std::size_t i = next++; i < book.pages.size(); i = next++)
                    DecodeOnly(*folivo::ReadFileContents(book.pages[i]), divisor, buffer);
            });
        for (std::thread& worker : workers) worker.join();
    }
    state.counters["divisor"] = divisor;
}

using Viewer = folivo::bench::Viewer;

void Load(benchmark::State& state, int pages, int width, int height) {
    const Book& book = MakeBook(pages, width, height);
    UseBook(book);
    const int screenWidth = static_cast<int>(state.range(0)), screenHeight = screenWidth * 3 / 4;
    std::size_t bytes = 0;
    for (auto _ : state) {
        Viewer viewer(screenWidth, screenHeight);
        viewer.LoadWhole(book.windowsPath);
        bytes = viewer.PageBytes();
        if (viewer.form.CurrentBook().LastPage != pages - 1) state.SkipWithError("not every page loaded");
    }
    state.counters["MB_per_page"] = static_cast<double>(bytes) / pages / 1e6;
}

// From the start of a load to the first spread ready to read, the rest of
// the book still being decoded behind it; the decoding is stopped, untimed,
// before the next round. Beside Load, the whole book made, in the same run.
void FirstSpread(benchmark::State& state, int pages, int width, int height) {
    const Book& book = MakeBook(pages, width, height);
    UseBook(book);
    const int screenWidth = static_cast<int>(state.range(0)), screenHeight = screenWidth * 3 / 4;
    for (auto _ : state) {
        state.PauseTiming();
        auto viewer = std::make_unique<Viewer>(screenWidth, screenHeight);
        state.ResumeTiming();
        const folivo::TBookLoad load =
            folivo::LoadBook(folivo::TForm1TestAccess::BookLoadingParts(viewer->form), book.windowsPath);
        state.PauseTiming();
        if (!load.Loaded || !viewer->form.Screen().PageSurface[0] || !viewer->form.Screen().PageSurface[1])
            state.SkipWithError("the first spread is not there");
        viewer.reset();
        state.ResumeTiming();
    }
}

// A first load after the reader spent a while in the open dialog, during
// which the viewer made memory ready for a volume of 200 pages; the making
// is not timed.
void LoadPrepared(benchmark::State& state, int pages, int width, int height) {
    const Book& book = MakeBook(pages, width, height);
    UseBook(book);
    const int screenWidth = static_cast<int>(state.range(0)), screenHeight = screenWidth * 3 / 4;
    const std::size_t volume = std::size_t{200} * (screenWidth / 2) * screenHeight * 4;
    for (auto _ : state) {
        state.PauseTiming();
        auto viewer = std::make_unique<Viewer>(screenWidth, screenHeight);
        auto preparation = std::make_unique<folivo::PixelMemoryPreparation>(volume);
        while (folivo::pixel_memory::PreparedBytes() < volume)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.ResumeTiming();
        viewer->LoadWhole(book.windowsPath);
        if (viewer->form.CurrentBook().LastPage != pages - 1) state.SkipWithError("not every page loaded");
        state.PauseTiming();
        preparation.reset();
        viewer.reset();
        state.ResumeTiming();
    }
}

// The same book loaded again into a viewer that has loaded it before, as a
// reader going from one book to the next does: the pages' memory is the
// process's already.
void LoadAgain(benchmark::State& state, int pages, int width, int height) {
    const Book& book = MakeBook(pages, width, height);
    UseBook(book);
    const int screenWidth = static_cast<int>(state.range(0)), screenHeight = screenWidth * 3 / 4;
    Viewer viewer(screenWidth, screenHeight);
    viewer.LoadWhole(book.windowsPath);
    for (auto _ : state) {
        viewer.LoadWhole(book.windowsPath);
        if (viewer.form.CurrentBook().LastPage != pages - 1) state.SkipWithError("not every page loaded");
    }
}

// What fresh memory for a book's pages costs by itself: as many pages as
// the book has, of the size a load makes them at this display size (half
// the screen wide, the screen high), taken from the system and filled in,
// with nothing written by the program. A first load pays it on top of
// decoding; a load into memory that a book before it used does not.
void FreshPageMemory(benchmark::State& state, int pages) {
    const int screenWidth = static_cast<int>(state.range(0)), screenHeight = screenWidth * 3 / 4;
    for (auto _ : state) {
        const folivo::PixelMemoryReuse reuse;
        std::vector<folivo::TBitmap> book(static_cast<std::size_t>(pages));
        for (folivo::TBitmap& page : book) {
            page.Reshape(screenWidth / 2, screenHeight);
            benchmark::DoNotOptimize(page.Data());
        }
    }
    state.counters["MB"] = static_cast<double>(pages) * (screenWidth / 2) * screenHeight * 4 / 1e6;
}

// What making memory ready costs the rest of the program: the main thread
// maps, writes and unmaps 64 KiB again and again (as a file dialog opening
// does, among much else) while memory for a volume of 200 pages at
// 1024 × 768 is being made ready (range 1), or with nothing being made
// (range 0). Each map and unmap needs the address space's lock.
void MapWhileMemoryIsMadeReady(benchmark::State& state) {
    constexpr std::size_t kVolume = std::size_t{200} * 512 * 768 * 4;
    constexpr std::size_t kMapBytes = std::size_t{64} << 10;
    constexpr int kMaps = 100;
    double slowest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<folivo::PixelMemoryPreparation> preparation;
        if (state.range(0) == 1) {
            preparation = std::make_unique<folivo::PixelMemoryPreparation>(kVolume);
            // Under way, not finished: a slab is being filled in.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        state.ResumeTiming();
        for (int i = 0; i < kMaps; ++i) {
            const auto start = std::chrono::steady_clock::now();
            void* memory = mmap(nullptr, kMapBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (memory == MAP_FAILED) {
                state.SkipWithError("mmap failed");
                break;
            }
            static_cast<volatile char*>(memory)[0] = 1;
            munmap(memory, kMapBytes);
            slowest = std::max(
                slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        state.PauseTiming();
        preparation.reset();
        state.ResumeTiming();
    }
    state.counters["maps"] = kMaps;
    state.counters["slowest_ms"] = slowest;
}

using folivo::bench::ResidentMegabytes;

// One viewer at 1024 × 768 loading the same big book ten times over, as a
// reader opening it again and again would: what stays resident after the
// first load and after the tenth.
void ResidentAfterLoads(benchmark::State& state, int pages, int width, int height) {
    const Book& book = MakeBook(pages, width, height);
    UseBook(book);
    for (auto _ : state) {
        Viewer viewer(1024, 768);
        double first = 0, last = 0, peak = 0;
        for (int load = 0; load < 10; ++load) {
            viewer.LoadWhole(book.windowsPath);
            if (viewer.form.CurrentBook().LastPage != pages - 1) state.SkipWithError("not every page loaded");
            last = ResidentMegabytes();
            if (load == 0) first = last;
            peak = std::max(peak, last);
        }
        state.counters["MB_resident_first"] = first;
        state.counters["MB_resident_tenth"] = last;
        state.counters["MB_resident_peak"] = peak;
        state.counters["MB_pages"] = static_cast<double>(viewer.PageBytes()) / 1e6;
    }
}

void ReadingFrame1024(benchmark::State& state) {
    const Book& book = MakeBook(200, 1200, 1800);
    UseBook(book);
    Viewer viewer(1024, 768);
    viewer.LoadWhole(book.windowsPath);
    folivo::TDrawScreen& screen = folivo::TForm1TestAccess::Screen(viewer.form);
    const folivo::TBook& loaded = viewer.form.CurrentBook();
    for (auto _ : state) {
        // Background, the two pages squeezed into their halves, the leaf half
        // way through its fold.
        folivo::DrawBlack(screen, {0, 0, 1024, 768});
        screen.BlitPage(0, 0, loaded.Page(2).Right, loaded.Page(2).Bottom, 0, 0, 512, 768, 2);
        screen.BlitPage(0, 0, loaded.Page(3).Right, loaded.Page(3).Bottom, 512, 0, 1024, 768, 3);
        screen.BlitPage(0, 0, loaded.Page(1).Right, loaded.Page(1).Bottom, 512, 0, 768, 768, 1);
        screen.Blit(0, 0, 1024, 768, 0, 0, 0, 0, 0, folivo::TBlitMode::Present);
    }
}

// A load and its decode limit are timed alike: wall time beside the whole
// process's CPU time, at the two display sizes the loader shrinks to.
void AtBothDisplaySizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(640)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime()->MeasureProcessCPUTime();
}

// Reading can begin: the first spread of 100 and 500 pages, each beside the
// whole book made.
BENCHMARK_CAPTURE(FirstSpread, 100x1200x1800, 100, 1200, 1800)->Apply(AtBothDisplaySizes);
BENCHMARK_CAPTURE(Load, 100x1200x1800, 100, 1200, 1800)->Apply(AtBothDisplaySizes);
BENCHMARK_CAPTURE(FirstSpread, 500x1200x1800, 500, 1200, 1800)->Apply(AtBothDisplaySizes);
BENCHMARK_CAPTURE(Load, 500x1200x1800, 500, 1200, 1800)->Apply(AtBothDisplaySizes);
BENCHMARK_CAPTURE(FirstSpread, 100x2400x3400, 100, 2400, 3400)->Apply(AtBothDisplaySizes);
BENCHMARK_CAPTURE(FirstSpread, 500x2400x3400, 500, 2400, 3400)->Apply(AtBothDisplaySizes);
BENCHMARK_CAPTURE(Load, 500x2400x3400, 500, 2400, 3400)->Apply(AtBothDisplaySizes);
BENCHMARK_CAPTURE(PlainDecode, 200x1200x1800, 200, 1200, 1800)->Unit(benchmark::kMillisecond)->Iterations(2);
// Each load next to its decode limit, so that one run gives the ratio.
BENCHMARK_CAPTURE(DecodeLimit, 200x1200x1800, 200, 1200, 1800)->Apply(AtBothDisplaySizes);
BENCHMARK_CAPTURE(Load, 200x1200x1800, 200, 1200, 1800)->Apply(AtBothDisplaySizes);
BENCHMARK_CAPTURE(LoadAgain, 200x1200x1800, 200, 1200, 1800)->Apply(AtBothDisplaySizes);
BENCHMARK_CAPTURE(LoadPrepared, 200x1200x1800, 200, 1200, 1800)->Apply(AtBothDisplaySizes);
BENCHMARK_CAPTURE(FreshPageMemory, 200pages, 200)->Apply(AtBothDisplaySizes);
BENCHMARK_CAPTURE(PlainDecode, 100x2400x3400, 100, 2400, 3400)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(DecodeLimit, 100x2400x3400, 100, 2400, 3400)->Apply(AtBothDisplaySizes);
BENCHMARK_CAPTURE(Load, 100x2400x3400, 100, 2400, 3400)->Apply(AtBothDisplaySizes);
BENCHMARK_CAPTURE(LoadAgain, 100x2400x3400, 100, 2400, 3400)->Apply(AtBothDisplaySizes);
BENCHMARK_CAPTURE(LoadPrepared, 100x2400x3400, 100, 2400, 3400)->Apply(AtBothDisplaySizes);
BENCHMARK(ReadingFrame1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(MapWhileMemoryIsMadeReady)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK_CAPTURE(ResidentAfterLoads, 500x2400x3400, 500, 2400, 3400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace

namespace {

// The two steps one worker takes for a 1200 × 1800 page at 1024 × 768.
void PageDecodeAtHalf(benchmark::State& state) {
    const Book& book = MakeBook(200, 1200, 1800);
    const std::string bytes = *folivo::ReadFileContents(book.pages[0]);
    for (auto _ : state) {
        folivo::TBitmap bitmap;
        (void)folivo::DecodeJpeg(bytes, bitmap, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(bitmap.Data());
    }
}
BENCHMARK(PageDecodeAtHalf)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void PageShrink(benchmark::State& state) {
    folivo::TBitmap page(600, 900);
    for (auto _ : state) {
        folivo::TBitmap shrunk = folivo::AreaDownscale(page, 512, 768);
        benchmark::DoNotOptimize(shrunk.Data());
    }
}
BENCHMARK(PageShrink)->Unit(benchmark::kMillisecond);

}  // namespace
