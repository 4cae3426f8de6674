// A 100-page book of 2400 × 3400 JPEG pages loaded from a ".cbz", stored
// and deflated, beside the same pages loose, in one run: the viewer at
// 640 × 480 and at 1024 × 768, each archive load next to the loose load it
// is judged by; then, at 1024 × 768, the same for scans with a grain, whose
// bytes deflate as little as real JPEGs do; and a solid ".7z" beside one
// pass over its data. The pages and the archives are
// made on the first run and kept in the temporary folder.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BenchViewer.h"
#include "TestArchives.h"
#include "TestImages.h"
#include "core/archive/Archive.h"
#include "core/book/PageEntry.h"
#include "core/book/WriteRows.h"
#include "core/fs/AtomicFile.h"
#include "core/fs/DriveMap.h"
#include "viewer/screens/BookLoading.h"

namespace {

namespace fs = std::filesystem;
using folivo::testing::ArchiveKind;

constexpr int kPages = 100;
constexpr int kWidth = 2400;
constexpr int kHeight = 3400;

enum class Kept { Loose, Stored, Deflated, SolidSevenZip };

// The pages: the scans the other benchmarks read, whose regular pattern
// leaves deflate a quarter of their bytes to take, or scans whose paper has
// a grain with no pattern, as a scanner's have: like real JPEGs (those of
// the public corpus deflate by 0 to 2%), they leave deflate next to
// nothing.
enum class Scans { Patterned, Grained };

std::uint32_t Grain(int x, int y, int seed) {
    auto h = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(y) * 0x85EBCA77u ^
             static_cast<std::uint32_t>(seed) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h & 7;
}

std::string GrainedScanJpeg(int width, int height, int seed) {
    return folivo::testing::MakeJpeg(width, height, [=](int x, int y) -> std::uint32_t {
        const bool ink = ((x / 9 + y / 31 + seed) % 4 == 0) && (y % 48 < 34) && x > width / 12 && x < width * 11 / 12;
        const std::uint32_t grain = Grain(x, y, seed);
        const std::uint32_t v = ink ? 25 + grain * 2 : 228 + grain;
        return v << 16 | v << 8 | (v - 6);
    });
}

// The folder of the three books of these scans, on drive B:: the pages
// loose in "pages", and the same bytes in "stored.cbz" and "deflated.cbz".
const fs::path& Library(Scans scans) {
    static std::map<Scans, fs::path> folders;
    auto& folder = folders[scans];
    if (!folder.empty()) return folder;
    folder = [scans] {
        const fs::path root = fs::temp_directory_path() / (scans == Scans::Patterned
                                                               ? "folivo-archive-bench-2400x3400"
                                                               : "folivo-archive-bench-2400x3400-grained");
        fs::create_directories(root / "pages");
        std::vector<std::pair<std::string, std::string>> members;
        std::vector<std::string> loose, stored, deflated, solid;
        for (int i = 0; i < kPages; ++i) {
            const std::string name = "p" + std::to_string(i + 1) + ".jpg";
            const fs::path page = root / "pages" / name;
            if (!fs::exists(page))
                (void)folivo::ReplaceFileContents(page, scans == Scans::Patterned
                                                            ? folivo::testing::MakeScannedPageJpeg(kWidth, kHeight, i)
                                                            : GrainedScanJpeg(kWidth, kHeight, i));
            members.emplace_back(name, *folivo::ReadFileContents(page));
            const auto row = [&](const std::string& where) {
                return folivo::FormatEntryLine({0, 0, kWidth, kHeight, "b:\\" + where + "\\" + name});
            };
            loose.push_back(row("pages"));
            stored.push_back(row("stored.cbz"));
            deflated.push_back(row("deflated.cbz"));
            solid.push_back(row("solid.7z"));
        }
        for (const auto& [file, kind] : {std::pair{"stored.cbz", ArchiveKind::ZipStored},
                                         std::pair{"deflated.cbz", ArchiveKind::ZipDeflated},
                                         std::pair{"solid.7z", ArchiveKind::SevenZip}})
            if (!fs::exists(root / file))
                (void)folivo::ReplaceFileContents(root / file, folivo::testing::MakeArchive(kind, members));
        folivo::DriveMap map = folivo::DriveMap::Defaults();
        map.Set('B', root);
        folivo::DriveMap::SetCurrent(map);
        (void)folivo::WriteRows("b:\\loose.folvR", loose);
        (void)folivo::WriteRows("b:\\stored.folvR", stored);
        (void)folivo::WriteRows("b:\\deflated.folvR", deflated);
        (void)folivo::WriteRows("b:\\solid.folvR", solid);
        return root;
    }();
    return folder;
}

const char* BookOf(Kept kept) {
    switch (kept) {
        case Kept::Loose:
            return "b:\\loose.folvR";
        case Kept::Stored:
            return "b:\\stored.folvR";
        case Kept::Deflated:
            return "b:\\deflated.folvR";
        case Kept::SolidSevenZip:
            return "b:\\solid.folvR";
    }
    return "";
}

void Load(benchmark::State& state, Kept kept, Scans scans = Scans::Patterned) {
    folivo::DriveMap map = folivo::DriveMap::Defaults();
    map.Set('B', Library(scans));
    folivo::DriveMap::SetCurrent(map);
    const int screenWidth = static_cast<int>(state.range(0)), screenHeight = screenWidth * 3 / 4;
    for (auto _ : state) {
        folivo::bench::Viewer viewer(screenWidth, screenHeight);
        viewer.LoadWhole(BookOf(kept));
        if (viewer.form.CurrentBook().LastPage != kPages - 1) state.SkipWithError("not every page loaded");
    }
}

void LooseOrInArchive(benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime()->MeasureProcessCPUTime();
}

// At each display size the loose pages first, then each archive.
BENCHMARK_CAPTURE(Load, loose_100x2400x3400, Kept::Loose)->Arg(640)->Apply(LooseOrInArchive);
BENCHMARK_CAPTURE(Load, stored_cbz_100x2400x3400, Kept::Stored)->Arg(640)->Apply(LooseOrInArchive);
BENCHMARK_CAPTURE(Load, deflated_cbz_100x2400x3400, Kept::Deflated)->Arg(640)->Apply(LooseOrInArchive);
BENCHMARK_CAPTURE(Load, loose_100x2400x3400, Kept::Loose)->Arg(1024)->Apply(LooseOrInArchive);
BENCHMARK_CAPTURE(Load, stored_cbz_100x2400x3400, Kept::Stored)->Arg(1024)->Apply(LooseOrInArchive);
BENCHMARK_CAPTURE(Load, deflated_cbz_100x2400x3400, Kept::Deflated)->Arg(1024)->Apply(LooseOrInArchive);
// A solid ".7z" as libarchive writes it, beside one pass over its data in
// the archive's order: the least any reader of it can do.
BENCHMARK_CAPTURE(Load, solid_7z_100x2400x3400, Kept::SolidSevenZip)->Arg(1024)->Apply(LooseOrInArchive);

void OnePassOverTheSolidSevenZip(benchmark::State& state) {
    const fs::path archive = Library(Scans::Patterned) / "solid.7z";
    for (auto _ : state) {
        auto opened = folivo::TArchive::Open(archive);
        if (!opened) return state.SkipWithError("the archive does not open");
        for (const folivo::ArchiveMember& member : (*opened)->Members()) benchmark::DoNotOptimize((*opened)->Read(member));
    }
}
BENCHMARK(OnePassOverTheSolidSevenZip)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// Scans with a grain, loose and deflated.
BENCHMARK_CAPTURE(Load, grained_loose_100x2400x3400, Kept::Loose, Scans::Grained)->Arg(1024)->Apply(LooseOrInArchive);
BENCHMARK_CAPTURE(Load, grained_deflated_cbz_100x2400x3400, Kept::Deflated, Scans::Grained)
    ->Arg(1024)
    ->Apply(LooseOrInArchive);

}  // namespace
