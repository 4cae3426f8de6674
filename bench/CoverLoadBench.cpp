// The bookshelf's covers: both covers of a book of 2400 × 3400 JPEG scans
// loaded as the shelf loads them (decoded on worker threads at about the
// 130 × 205 size they are shown), against two plain full-size decodes of
// the same files; one such cover decode alone, which bounds how soon both
// can be there; what the user-interface thread spends on a hover when the
// decodes run beside one paced frame of the shelf; and both covers of a
// book the shelf has decoded ahead, as pointing at it puts them in place.
// The pages are made on the first run and kept in the temporary folder.

#include <benchmark/benchmark.h>

#include <algorithm>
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
        std::reverse(rows.begin(), rows.end());
        (void)folivo::WriteRows(other, rows);
    }
    fs::path folder;
    std::vector<fs::path> pages;
    std::string path = "c:\\book.folvR";
    std::string other = "c:\\other.folvR";  // the same pages the other way round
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
