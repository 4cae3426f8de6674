// Taking in a drop of 500 scans of 2400 × 3400 JPEG pages in Zelkit, as
// 500 dropped files, as their dropped folder and as one dropped ".cbz" that
// holds them (stored, as JPEG pages are, and deflated): the whole intake
// from host paths to rows, the horizontal extent and the preview of the
// last page; then 100 of the scans in a solid ".7z" beside the same in a
// stored ".cbz" and one pass over the 7z's data, and zips of 5,000 and 100,000 small pictures beside the listing of
// their members. The pages and archives are made on the first run and kept
// in the temporary folder.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "BenchMaker.h"
#include "TestArchives.h"
#include "TestImages.h"
#include "core/archive/Archive.h"
#include "core/fs/AtomicFile.h"
#include "core/fs/DriveMap.h"
#include "maker/form/Form1.h"
#include "maker/form/Form2.h"
#include "maker/form/Form3.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 500;
constexpr int kWidth = 2400;
constexpr int kHeight = 3400;
// Distinct pictures behind the 500 files; encoding each takes a while.
constexpr int kDistinctPages = 10;

// The folder of scans, on drive B:.
const std::vector<fs::path>& Scans() {
    static std::vector<fs::path> pages;
    if (!pages.empty()) return pages;
    const fs::path folder = fs::temp_directory_path() / "zelkit-drop-bench" / "scans";
    fs::create_directories(folder);
    for (int i = 0; i < kPages; ++i) {
        const fs::path page = folder / ("p" + std::to_string(i + 1) + ".jpg");
        if (!fs::exists(page)) {
            const fs::path original = folder / ("p" + std::to_string(i % kDistinctPages + 1) + ".jpg");
            if (i < kDistinctPages)
                (void)folivo::ReplaceFileContents(page, folivo::testing::MakeScannedPageJpeg(kWidth, kHeight, i));
            else
                fs::copy_file(original, page);
        }
        pages.push_back(page);
    }
    folivo::DriveMap map;
    map.Set('B', folder.parent_path());
    folivo::DriveMap::SetCurrent(map);
    return pages;
}

// The page-mode dialog answers "spreads".
struct Maker : zelkit::bench::BenchMaker {
    Maker() : BenchMaker(&zelkit::TForm3::Button2Click) {}
};

void Take(benchmark::State& state, const std::vector<fs::path>& drop) {
    Maker maker;
    for (auto _ : state) {
        maker.form1.Entries.Clear();
        maker.form1.FilesDropped(drop);
    }
    if (maker.form1.Entries.Count() != kPages || maker.messages != 0)
        state.SkipWithError("the drop was not taken in whole");
    state.counters["pages"] = maker.form1.Entries.Count();
}

void DropOf500Scans(benchmark::State& state) { Take(state, Scans()); }
BENCHMARK(DropOf500Scans)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void DropOfTheirFolder(benchmark::State& state) { Take(state, {Scans().front().parent_path()}); }
BENCHMARK(DropOfTheirFolder)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The 500 scans in one archive beside their folder, under the same names.
fs::path ScansArchive(folivo::testing::ArchiveKind kind, const char* name) {
    const fs::path archive = Scans().front().parent_path().parent_path() / name;
    if (!fs::exists(archive)) {
        std::vector<std::pair<std::string, std::string>> members;
        for (const fs::path& page : Scans())
            members.emplace_back(page.filename().string(), *folivo::ReadFileContents(page));
        (void)folivo::ReplaceFileContents(archive, folivo::testing::MakeArchive(kind, members));
    }
    return archive;
}

void DropOfTheirStoredArchive(benchmark::State& state) {
    Take(state, {ScansArchive(folivo::testing::ArchiveKind::ZipStored, "scans-stored.cbz")});
}
BENCHMARK(DropOfTheirStoredArchive)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void DropOfTheirDeflatedArchive(benchmark::State& state) {
    Take(state, {ScansArchive(folivo::testing::ArchiveKind::ZipDeflated, "scans-deflated.cbz")});
}
BENCHMARK(DropOfTheirDeflatedArchive)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The first 100 scans in a ".7z" as libarchive writes it: one solid
// stream, whose members are cheap to read only in its own order (making it
// takes minutes, so it holds a fifth of the pages). Judged against the same
// 100 pages in a stored ".cbz" and against one pass over its data (every
// member read whole, in order), the least any reader of it can do.
constexpr int kSevenZipPages = 100;

fs::path FirstScansArchive(folivo::testing::ArchiveKind kind, const char* name) {
    const fs::path archive = Scans().front().parent_path().parent_path() / name;
    if (!fs::exists(archive)) {
        std::vector<std::pair<std::string, std::string>> members;
        for (int i = 0; i < kSevenZipPages; ++i)
            members.emplace_back(Scans()[i].filename().string(), *folivo::ReadFileContents(Scans()[i]));
        (void)folivo::ReplaceFileContents(archive, folivo::testing::MakeArchive(kind, members));
    }
    return archive;
}

void TakeArchive(benchmark::State& state, const fs::path& archive) {
    Maker maker;
    for (auto _ : state) {
        maker.form1.Entries.Clear();
        maker.form1.FilesDropped({archive});
    }
    if (maker.form1.Entries.Count() != kSevenZipPages || maker.messages != 0)
        state.SkipWithError("the drop was not taken in whole");
}

void DropOfHundredScansInASolidSevenZip(benchmark::State& state) {
    TakeArchive(state, FirstScansArchive(folivo::testing::ArchiveKind::SevenZip, "scans-100.7z"));
}
BENCHMARK(DropOfHundredScansInASolidSevenZip)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void DropOfHundredScansInAStoredCbz(benchmark::State& state) {
    TakeArchive(state, FirstScansArchive(folivo::testing::ArchiveKind::ZipStored, "scans-100.cbz"));
}
BENCHMARK(DropOfHundredScansInAStoredCbz)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void OnePassOverTheSevenZip(benchmark::State& state) {
    const fs::path archive = FirstScansArchive(folivo::testing::ArchiveKind::SevenZip, "scans-100.7z");
    for (auto _ : state) {
        auto opened = folivo::TArchive::Open(archive);
        if (!opened) return state.SkipWithError("the archive does not open");
        for (const folivo::ArchiveMember& member : (*opened)->Members())
            benchmark::DoNotOptimize((*opened)->Read(member));
    }
}
BENCHMARK(OnePassOverTheSevenZip)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// A zip of many small pictures, as a hostile or merely huge archive holds
// them: the drop of it beside the mere listing of its members.
fs::path ManyMembers(int count) {
    const fs::path archive = fs::temp_directory_path() / "zelkit-drop-bench" / ("many-" + std::to_string(count) + ".cbz");
    if (!fs::exists(archive)) {
        const std::string jpeg = folivo::testing::MakeJpeg(8, 6, [](int x, int y) { return (x + y) * 0x0A0A0Au; });
        std::vector<std::pair<std::string, std::string>> members;
        for (int i = 0; i < count; ++i) members.emplace_back("p" + std::to_string(i + 1) + ".jpg", jpeg);
        fs::create_directories(archive.parent_path());
        (void)folivo::ReplaceFileContents(archive, folivo::testing::MakeArchive(folivo::testing::ArchiveKind::ZipStored, members));
    }
    return archive;
}

void DropOfManyMembers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const fs::path archive = ManyMembers(count);
    Maker maker;
    for (auto _ : state) {
        maker.form1.Entries.Clear();
        maker.form1.FilesDropped({archive});
    }
    if (maker.form1.Entries.Count() != count) state.SkipWithError("the drop was not taken in whole");
}
BENCHMARK(DropOfManyMembers)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void ListingOfManyMembers(benchmark::State& state) {
    const fs::path archive = ManyMembers(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(folivo::TArchive::Open(archive));
}
BENCHMARK(ListingOfManyMembers)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
