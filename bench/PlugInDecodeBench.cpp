// What the plug-in host costs on top of the decoder: a 2400 × 3400 PNG page
// decoded through the host and our PNG plug-in, against libpng alone
// decoding the same bytes into a plain RGB buffer.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <png.h>
#include <vector>

#include "core/fs/AtomicFile.h"
#include "core/fs/DriveMap.h"
#include "core/plugin/SusiePlugIn.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 2400;
constexpr int kHeight = 3400;

// A scanned-page look: paper with text-like strokes and some noise, so that
// the file compresses like a real page rather than a flat colour.
const std::string& PagePng() {
    static const std::string file = [] {
        std::vector<png_byte> pixels(static_cast<std::size_t>(kWidth) * kHeight * 3);
        unsigned seed = 12345;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                seed = seed * 1103515245u + 12345u;
                bool ink = ((x / 7 + y / 23) % 5 == 0) && (y % 40 < 28);
                png_byte v = static_cast<png_byte>(ink ? 30 + (seed >> 28) : 235 + (seed >> 29));
                png_byte* p = &pixels[(static_cast<std::size_t>(y) * kWidth + x) * 3];
                p[0] = v, p[1] = v, p[2] = static_cast<png_byte>(v - 8);
            }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = kWidth;
        image.height = kHeight;
        image.format = PNG_FORMAT_RGB;
        png_alloc_size_t size = 0;
        png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
        std::string out(size, '\0');
        png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
        out.resize(size);
        return out;
    }();
    return file;
}

// Like any decode of a file, each one gets a fresh picture buffer; the
// plug-in allocates its result the same way.
void LibpngAlone(benchmark::State& state) {
    const std::string& file = PagePng();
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
BENCHMARK(LibpngAlone)->Unit(benchmark::kMillisecond);

void ThroughTheHost(benchmark::State& state) {
    const std::string& file = PagePng();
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
BENCHMARK(ThroughTheHost)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
