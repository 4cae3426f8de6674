// What the plug-in host costs on top of the decoder: a 2400 × 3400 PNG page
// decoded through the host and our PNG plug-in, against libpng alone
// decoding the same bytes into a plain RGB buffer.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <png.h>
#include <vector>

#include "ScanPage.h"
#include "TestImages.h"
#include "core/fs/AtomicFile.h"
#include "core/fs/DriveMap.h"
#include "core/plugin/SusiePlugIn.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = folivo::bench::kScanWidth;
constexpr int kHeight = folivo::bench::kScanHeight;

// A scanned page. A noisy one compresses like a real scan; a clean one
// decodes much faster, so the host's own fixed cost weighs more there.
std::string MakePage(bool noisy) {
    return folivo::testing::MakePng(kWidth, kHeight, [noisy](int x, int y) { return folivo::bench::ScanPixel(x, y, noisy); });
}

const std::string& PagePng(bool noisy) {
    static const std::string noisyPage = MakePage(true);
    static const std::string cleanPage = MakePage(false);
    return noisy ? noisyPage : cleanPage;
}

// Like any decode of a file, each one gets a fresh picture buffer; the
// plug-in allocates its result the same way.
void LibpngAlone(benchmark::State& state) {
    const std::string& file = PagePng(state.range(0) != 0);
    for (auto _ : state) {
        std::unique_ptr<png_byte[]> out(new png_byte[static_cast<std::size_t>(kWidth) * kHeight * 3]);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, file.data(), file.size());
        image.format = PNG_FORMAT_BGR;
        png_image_finish_read(&image, nullptr, out.get(), 0, nullptr);
        benchmark::DoNotOptimize(out.get());
    }
}
// Argument 1: a noisy scan; 0: a clean page.
BENCHMARK(LibpngAlone)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void ThroughTheHost(benchmark::State& state) {
    const std::string& file = PagePng(state.range(0) != 0);
    folivo::DriveMap map;
    map.Set('P', fs::path(FOLIVO_PLUGIN_DIR));
    folivo::DriveMap::SetCurrent(map);
    folivo::TSusiePlugIn host;
    if (host.LoadPlugIns("P:\\*.spi") == 0) {
        state.SkipWithError("no plug-ins found in " FOLIVO_PLUGIN_DIR);
        return;
    }
    folivo::TBitmap bitmap;
    for (auto _ : state) {
        if (!host.DecodeMemory(file.data(), file.size(), &bitmap)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(bitmap.Data());
    }
}
BENCHMARK(ThroughTheHost)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
