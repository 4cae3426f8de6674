// Resolving the page paths of a 500-page book made on Windows: the book
// names "p001.jpg", the disk holds "P001.JPG", 500 entries in one folder.
// Each page is tested and then resolved again to be read, as a load does.
// Resolving every path on its own lists the folder for each; a load's
// resolver lists it once. The names-match-exactly case shows what the
// listing costs where no name needs it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/fs/DriveMap.h"
#include "core/locate/PathResolver.h"
#include "core/fs/WinFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 500;

std::string PageName(int i, const char* prefix, const char* extension) {
    std::string digits = std::to_string(i);
    return prefix + std::string(3 - digits.size(), '0') + digits + extension;
}

// A book folder of kPages upper-case names below a temporary E: drive,
// made once for the whole run and removed at its end.
const fs::path& BookDrive() {
    static const fs::path root = [] {
        std::string pattern = (fs::temp_directory_path() / "folivo-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        const fs::path made(pattern);
        fs::create_directories(made / "Scans" / "Vol1");
        for (int i = 1; i <= kPages; ++i) std::ofstream(made / "Scans" / "Vol1" / PageName(i, "P", ".JPG")) << "x";
        folivo::DriveMap drives;
        drives.Set('E', made);
        folivo::DriveMap::SetCurrent(drives);
        std::atexit([] { fs::remove_all(BookDrive()); });
        return made;
    }();
    return root;
}

// The book's page paths: in lower case (as Windows wrote them) or exactly
// as on disk.
std::vector<std::string> BookPaths(bool caseDiffers) {
    BookDrive();
    std::vector<std::string> paths;
    for (int i = 1; i <= kPages; ++i)
        paths.push_back(caseDiffers ? "e:\\scans\\vol1\\" + PageName(i, "p", ".jpg")
                                    : "E:\\Scans\\Vol1\\" + PageName(i, "P", ".JPG"));
    return paths;
}

void EachPathOnItsOwn(benchmark::State& state) {
    const std::vector<std::string> paths = BookPaths(state.range(0) != 0);
    for (auto _ : state) {
        int found = 0;
        for (const std::string& path : paths) {
            found += folivo::WinFileExists(path);
            found += folivo::WinToHost(path).ok();
        }
        if (found != 2 * kPages) state.SkipWithError("a page was not found");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}

void OneResolverForTheLoad(benchmark::State& state) {
    const std::vector<std::string> paths = BookPaths(state.range(0) != 0);
    for (auto _ : state) {
        folivo::TPathResolver resolver;
        int found = 0;
        for (const std::string& path : paths) {
            found += resolver.FileExists(path);
            found += resolver.Resolve(path).ok();
        }
        if (found != 2 * kPages) state.SkipWithError("a page was not found");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}

// Argument: 1 where the book's names differ in case from the disk's, 0
// where they match exactly.
BENCHMARK(EachPathOnItsOwn)->ArgName("caseDiffers")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(OneResolverForTheLoad)->ArgName("caseDiffers")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
