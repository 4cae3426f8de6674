// The bookshelf's covers: both covers of a book of 2400 × 3400 JPEG scans
// loaded as the shelf loads them (decoded at about the 130 × 205 size they
// are shown), against two plain full-size decodes of the same files. The
// pages are made on the first run and kept in the temporary folder.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestImages.h"
#include "core/book/PageEntry.h"
#include "core/book/WriteRows.h"
#include "core/fs/AtomicFile.h"
#include "core/fs/DriveMap.h"
#include "core/image/JpegDecoder.h"
#include "viewer/form/Form1.h"
#include "viewer/form/ScreenImages.h"
#include "viewer/library/Covers.h"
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
    }
    fs::path folder;
    std::vector<fs::path> pages;
    std::string path = "c:\\book.folvR";
};

const CoverBook& Book() {
    static const CoverBook book;
    return book;
}

void BothCoversAsTheShelfLoadsThem(benchmark::State& state) {
    const CoverBook& book = Book();
    folivo::HeadlessPlatform machine;
    folivo::TForm1 form(machine, book.folder);
    form.ScreenWidth = 640;
    form.ScreenHeight = 480;
    form.DrawScreen->DisplayKind = folivo::TDisplayKind::Window;
    form.DrawScreen->Init();
    folivo::LoadScreenImages(*form.DrawScreen);
    for (auto _ : state) {
        const folivo::TCoverMissing missing = folivo::LoadCovers(*form.DrawScreen, form.Book, book.path);
        if (missing != folivo::TCoverMissing{0, 0}) state.SkipWithError("a cover did not load");
    }
}
BENCHMARK(BothCoversAsTheShelfLoadsThem)->Unit(benchmark::kMillisecond)->UseRealTime();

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
