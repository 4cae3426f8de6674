// Decoding a 2400 × 3400 scanned page in AVIF, JPEG XL and HEIF through
// the host and our plug-ins, against each library's own command-line
// decoder on the same file (avifdec and heif-convert writing raw YUV,
// djxl a PPM: the least each tool can do). And the cost on a plain sRGB
// JPEG of looking for an orientation and a colour profile: the shrunk
// decode a page is shown at, with and without those looks.
//
// The files are made once, in a folder of their own, with the formats'
// encoders (tools/packages.sh installs them).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>
#include <string>

#include "ScanPage.h"
#include "TestImages.h"
#include "core/fs/DriveMap.h"
#include "core/image/ColourProfile.h"
#include "core/image/ExifOrientation.h"
#include "core/image/JpegDecoder.h"
#include "core/plugin/SusiePlugIn.h"

namespace {

namespace fs = std::filesystem;

struct Format {
    const char* name;
    const char* file;
    const char* encode;  // from page.png
    const char* tool;    // the library's own decoder, writing to /dev/null-like scratch
};

const Format kFormats[] = {
    {"avif", "page.avif", "avifenc -s 8 -y 420 page.png page.avif", "avifdec -j 1 page.avif out.y4m"},
    {"jxl", "page.jxl", "cjxl page.png page.jxl -d 1 -e 3", "djxl page.jxl out.ppm"},
    {"heif", "page.heic", "heif-enc -q 80 -p preset=ultrafast page.png -o page.heic", "heif-convert page.heic out.y4m"},
};

const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "folivo-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        const std::string png = folivo::testing::MakePng(folivo::bench::kScanWidth, folivo::bench::kScanHeight,
                                                         [](int x, int y) { return folivo::bench::ScanPixel(x, y, true); });
        std::ofstream(fs::path(pattern) / "page.png", std::ios::binary).write(png.data(), static_cast<std::streamsize>(png.size()));
        return fs::path(pattern);
    }();
    return folder;
}

bool Run(const std::string& command) {
    return std::system(("cd '" + Folder().string() + "' && " + command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string FileOf(const Format& format) {
    const fs::path path = Folder() / format.file;
    if (!fs::exists(path) && !Run(format.encode)) return {};
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void ThroughTheHost(benchmark::State& state, const Format& format) {
    const std::string file = FileOf(format);
    if (file.empty()) return state.SkipWithError((std::string("could not run: ") + format.encode).c_str());
    folivo::DriveMap map;
    map.Set('P', fs::path(FOLIVO_PLUGIN_DIR));
    folivo::DriveMap::SetCurrent(map);
    folivo::TSusiePlugIn host;
    host.LoadPlugIns("P:\\*.spi");
    folivo::TBitmap bitmap;
    for (auto _ : state) {
        if (!host.DecodeMemory(file.data(), file.size(), &bitmap)) return state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(bitmap.Data());
    }
}

void LibraryTool(benchmark::State& state, const Format& format) {
    if (FileOf(format).empty()) return state.SkipWithError((std::string("could not run: ") + format.encode).c_str());
    for (auto _ : state)
        if (!Run(format.tool)) return state.SkipWithError((std::string("could not run: ") + format.tool).c_str());
}

const int kRegistered = [] {
    for (const Format& format : kFormats) {
        benchmark::RegisterBenchmark((std::string("Decode/") + format.name + "/ours").c_str(), ThroughTheHost, format)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("Decode/") + format.name + "/tool").c_str(), LibraryTool, format)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return 0;
}();

// A plain sRGB JPEG page shrunk to a quarter, as a page is shown.
const std::string& PlainJpeg() {
    static const std::string jpeg = folivo::testing::MakeJpeg(folivo::bench::kScanWidth, folivo::bench::kScanHeight,
                                                              [](int x, int y) { return folivo::bench::ScanPixel(x, y, true); });
    return jpeg;
}

void PlainJpegDecodeOnly(benchmark::State& state) {
    folivo::TBitmap bitmap;
    for (auto _ : state) {
        benchmark::DoNotOptimize(folivo::DecodeJpegShrunk(PlainJpeg(), bitmap, 0.25, 0.25));
    }
}
BENCHMARK(PlainJpegDecodeOnly)->Unit(benchmark::kMillisecond);

// What a load now does around that decode.
void PlainJpegWithLooks(benchmark::State& state) {
    folivo::TBitmap bitmap;
    for (auto _ : state) {
        const int orientation = folivo::JpegOrientation(PlainJpeg());
        benchmark::DoNotOptimize(folivo::DecodeJpegShrunk(PlainJpeg(), bitmap, 0.25, 0.25));
        folivo::JpegColoursToSrgb(PlainJpeg(), bitmap);
        folivo::TurnUpright(bitmap, orientation);
    }
}
BENCHMARK(PlainJpegWithLooks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
