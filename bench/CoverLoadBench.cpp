// The bookshelf's covers: both covers of a book of 2400 × 3400 JPEG scans
// loaded as the shelf loads them (decoded on worker threads at about the
// 130 × 205 size they are shown), against two plain full-size decodes of
// the same files; one such cover decode alone, which bounds how soon both
// can be there; what the user-interface thread spends on a hover when the
// decodes run beside one paced frame of the shelf; and both covers of a
// book the shelf has decoded ahead, as pointing at it puts them in place.
// Then the covers of a book pointed at right after the lists open, while
// the rows in view are decoded ahead (cold: nothing of it decoded before),
// and after the pointer ran down the rows, with the decoding as it was
// (every thread takes every book alike, page memory made ready meanwhile)
// and as it was next beside the decoding as it is.
// The pages are made on the first run and kept in the temporary folder.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <chrono>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "Form1TestAccess.h"
#include "TestImages.h"
#include "core/book/PageEntry.h"
#include "core/book/WriteRows.h"
#include "core/fs/AtomicFile.h"
#include "core/fs/DriveMap.h"
#include "core/image/JpegDecoder.h"
#include "core/image/PixelMemory.h"
#include "viewer/library/Covers.h"
#include "viewer/load/PagePicture.h"
#include "viewer/platform/headless/HeadlessPlatform.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 2400, kHeight = 3400;

// Drive C: is the benchmark's folder, with a two-page book in it.
struct CoverBook {
    CoverBook() : folder(fs::temp_directory_path() / "folivo-bench-covers") {
        fs::create_directories(folder);
        std::vector<std::string> rows;
        for (int i = 0; i < 2; ++i) {
            const std::string name = "cover" + std::to_string(i) + ".jpg";
            pages.push_back(folder / name);
            if (!fs::exists(pages.back()))
                (void)folivo::ReplaceFileContents(pages.back(),
                                                  folivo::testing::MakeScannedPageJpeg(kWidth, kHeight, i));
            rows.push_back(folivo::FormatEntryLine({0, 0, kWidth, kHeight, "c:\\" + name}));
        }
        folivo::DriveMap map = folivo::DriveMap::Defaults();
        map.Set('C', folder);
        folivo::DriveMap::SetCurrent(map);
        (void)folivo::WriteRows(path, rows);
        // The rows of a group in view, each a book of the same two pages,
        // the other way round every other row.
        for (int i = 0; i < kShelfRows; ++i) {
            shelf.push_back("c:\\row" + std::to_string(i) + ".folvR");
            (void)folivo::WriteRows(shelf.back(), rows);
            std::reverse(rows.begin(), rows.end());
        }
        std::reverse(rows.begin(), rows.end());
        (void)folivo::WriteRows(other, rows);
    }
    static constexpr int kShelfRows = 20;
    fs::path folder;
    std::vector<fs::path> pages;
    std::string path = "c:\\book.folvR";
    std::string other = "c:\\other.folvR";  // the same pages the other way round
    std::vector<std::string> shelf;
};

const CoverBook& Book() {
    static const CoverBook book;
    return book;
}

// A viewer form with its draw screen, as the shelf has it.
struct ShelfForm {
    explicit ShelfForm(const fs::path& folder) : form(machine, folder) {
        folivo::TForm1TestAccess::MakeDisplay(form, folivo::TDisplayKind::Window, 640, 480);
    }
    folivo::HeadlessPlatform machine;
    folivo::TForm1 form;
};

// From the start of the load until both covers are in their surfaces. The
// CPU column is the waiting thread's alone.
void BothCoversAsTheShelfLoadsThem(benchmark::State& state) {
    const CoverBook& book = Book();
    ShelfForm shelf(book.folder);
    for (auto _ : state) {
        const folivo::TCoverMissing missing = folivo::LoadCovers(folivo::TForm1TestAccess::Screen(shelf.form),
                                                                 folivo::TForm1TestAccess::Book(shelf.form), book.path);
        if (missing != folivo::TCoverMissing{0, 0}) state.SkipWithError("a cover did not load");
    }
}
BENCHMARK(BothCoversAsTheShelfLoadsThem)->Unit(benchmark::kMillisecond)->UseRealTime();

void OneCoverDecodedAtBoxSize(benchmark::State& state) {
    const CoverBook& book = Book();
    ShelfForm shelf(book.folder);
    const double scaleX = static_cast<double>(folivo::kCoverWidth) / kWidth;
    const double scaleY = static_cast<double>(folivo::kCoverHeight) / kHeight;
    for (auto _ : state) {
        const folivo::PagePicture picture = folivo::DecodePagePicture(
            "c:\\cover0.jpg", folivo::TForm1TestAccess::Screen(shelf.form).PlugIns(), scaleX, scaleY);
        if (picture.outcome != folivo::PictureLoad::Decoded) state.SkipWithError("the cover did not decode");
        benchmark::DoNotOptimize(picture.pixels.Data());
    }
}
BENCHMARK(OneCoverDecodedAtBoxSize)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pass that points at the book starts its covers; the shelf then draws
// and presents one paced frame (1/60 s) while they decode; the next pass
// puts them in place, waiting for whatever is left. Timed: the two calls
// on the user-interface thread.
void UiThreadTimePerHover(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const CoverBook& book = Book();
    ShelfForm shelf(book.folder);
    const auto frame = std::chrono::microseconds(16667);
    const auto wait = std::chrono::milliseconds(250);  // as long as the shelf waits
    for (auto _ : state) {
        // A loader of its own each time, so that nothing comes from its
        // cache.
        folivo::TCoverLoader covers(folivo::TForm1TestAccess::Screen(shelf.form),
                                    folivo::TForm1TestAccess::Book(shelf.form));
        const Clock::time_point start = Clock::now();
        (void)covers.Start(book.path);
        const Clock::time_point started = Clock::now();
        std::this_thread::sleep_until(start + frame);
        const Clock::time_point finish = Clock::now();
        const std::optional<folivo::TCoverMissing> missing = covers.Finish(wait);
        const Clock::time_point finished = Clock::now();
        if (missing != folivo::TCoverMissing{0, 0}) state.SkipWithError("the covers were not in place");
        state.SetIterationTime(std::chrono::duration<double>((started - start) + (finished - finish)).count());
    }
}
BENCHMARK(UiThreadTimePerHover)->Unit(benchmark::kMillisecond)->UseManualTime();

// The shelf has decoded the covers of the books in view ahead; pointing at
// one of them puts its covers on the surfaces. Two books are pointed at in
// turn, so that each time the other book's covers are on the surfaces.
void BothCoversOfABookTheShelfPrefetched(benchmark::State& state) {
    const CoverBook& book = Book();
    ShelfForm shelf(book.folder);
    folivo::TCoverLoader covers(folivo::TForm1TestAccess::Screen(shelf.form),
                                folivo::TForm1TestAccess::Book(shelf.form));
    const std::vector<std::string> rows = {book.path, book.other};
    covers.Prefetch(rows, 0);
    if (!covers.Prefetched(std::chrono::seconds(30))) state.SkipWithError("the covers were not decoded ahead");
    std::size_t next = 0;
    for (auto _ : state) {
        const std::optional<folivo::TCoverMissing> missing = covers.Start(rows[next]);
        next = 1 - next;
        if (missing != folivo::TCoverMissing{0, 0}) state.SkipWithError("the covers were not in the cache");
    }
    state.counters["decodes"] = covers.Decodes();
}
BENCHMARK(BothCoversOfABookTheShelfPrefetched)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decoding as it was at first (0): every thread takes every book
// alike, in the order asked for, the book pointed at first; then (1) the
// book pointed at on threads of its own, the threads ahead at a lower
// priority; as it is (2): those also pause between rows meanwhile.
folivo::TCoverWorkers Workers(std::int64_t version) {
    switch (version) {
        case 0:
            return {.ahead = 2, .aheadStepsBack = false, .aheadPauses = false, .pointed = 0};
        case 1:
            return {.aheadPauses = false};
        default:
            return {};
    }
}

// Memory for a volume of 200 pages at 640 × 480, as the shelf made ready
// while it was open.
constexpr std::size_t kVolumeAt640 = std::size_t{200} * 320 * 480 * 4;

// From pointing at a book (the pass that sees the pointer starts its
// covers) until both covers are in place, as the shelf's passes wait for
// them. Timed alone.
double MillisecondsToCovers(folivo::TCoverLoader& covers, const std::string& book) {
    const auto start = std::chrono::steady_clock::now();
    std::optional<folivo::TCoverMissing> missing = covers.Start(book);
    while (!missing) missing = covers.Finish(std::chrono::seconds(5));
    const auto end = std::chrono::steady_clock::now();
    if (missing != folivo::TCoverMissing{0, 0}) return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// The lists have just opened: the rows in view are being decoded ahead,
// the selected first row first, and (range 1) page memory for a volume is
// being made ready as the shelf used to. A frame later the reader points
// at the thirteenth row, nothing of which is decoded yet. Range 0: the
// decoding's version (see Workers).
void CoversOfABookPointedAtRightAfterTheListsOpen(benchmark::State& state) {
    const CoverBook& book = Book();
    ShelfForm shelf(book.folder);
    const std::int64_t version = state.range(0);
    const bool preparing = state.range(1) == 1;
    for (auto _ : state) {
        std::unique_ptr<folivo::PixelMemoryPreparation> preparation;
        if (preparing) preparation = std::make_unique<folivo::PixelMemoryPreparation>(kVolumeAt640);
        folivo::TCoverLoader covers(folivo::TForm1TestAccess::Screen(shelf.form),
                                    folivo::TForm1TestAccess::Book(shelf.form), Workers(version));
        covers.Prefetch(book.shelf, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
        const double ms = MillisecondsToCovers(covers, book.shelf[12]);
        if (ms < 0) state.SkipWithError("the covers were not in place");
        state.SetIterationTime(ms / 1000);
    }
}
BENCHMARK(CoversOfABookPointedAtRightAfterTheListsOpen)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"version", "preparing"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// The pointer runs down the rows, one row a frame, from the fifth to the
// eleventh, and rests on the twelfth: from there until its covers are in
// place. The rows it crossed were all started; those of the first rows
// are being decoded ahead.
void CoversAfterThePointerRanDownTheRows(benchmark::State& state) {
    const CoverBook& book = Book();
    ShelfForm shelf(book.folder);
    const std::int64_t version = state.range(0);
    const auto frame = std::chrono::microseconds(16667);
    for (auto _ : state) {
        folivo::TCoverLoader covers(folivo::TForm1TestAccess::Screen(shelf.form),
                                    folivo::TForm1TestAccess::Book(shelf.form), Workers(version));
        covers.Prefetch(book.shelf, 0);
        std::this_thread::sleep_for(frame);
        for (int row = 4; row < 11; ++row) {
            if (std::optional<folivo::TCoverMissing> missing = covers.Start(book.shelf[static_cast<std::size_t>(row)]))
                continue;
            std::this_thread::sleep_for(frame);
        }
        const double ms = MillisecondsToCovers(covers, book.shelf[11]);
        if (ms < 0) state.SkipWithError("the covers were not in place");
        state.SetIterationTime(ms / 1000);
    }
}
BENCHMARK(CoversAfterThePointerRanDownTheRows)
    ->DenseRange(0, 2)
    ->ArgNames({"version"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void TwoFullSizeDecodes(benchmark::State& state) {
    const CoverBook& book = Book();
    std::vector<std::string> files;
    for (const fs::path& page : book.pages) files.push_back(*folivo::ReadFileContents(page));
    for (auto _ : state) {
        for (const std::string& file : files) {
            folivo::TBitmap bitmap;
            (void)folivo::DecodeJpeg(file, bitmap);
            benchmark::DoNotOptimize(bitmap.Data());
        }
    }
}
BENCHMARK(TwoFullSizeDecodes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
