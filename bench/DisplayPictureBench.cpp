// How sharp a page looks on today's screens: a 1200 × 1800 scanned text
// page shown by the reading loop in 1024 × 768 full screen on 1920 × 1080
// and 3840 × 2160 displays, and in the 640 × 480 window grown to
// 1280 × 960. The shown page, as the window composes it, is compared with
// the page area-averaged straight to its shown size (bilinear where it is
// enlarged) by PSNR, for the back buffer scaled up alone (the way pages
// were shown before) and with the page laid over at the display's pixels.
// The time is that of making the display-size picture from the file: the
// way it is made now, beside the way it was made before (the smallest
// DCT scale still holding the shown size, the fast inverse DCT, then
// averaged the little rest of the way), at window sizes between the
// decoder's scales as well as on them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QImage>

#include "core/fs/AtomicFile.h"
#include "core/fs/DriveMap.h"
#include "core/image/AreaScale.h"
#include "core/image/JpegDecoder.h"
#include "core/plugin/SusiePlugIn.h"
#include "AreaReference.h"
#include "TestImages.h"
#include "viewer/draw/Blit.h"
#include "viewer/load/DisplayPicture.h"
#include "viewer/load/PagePicture.h"
#include "viewer/platform/qt/Letterbox.h"
#include "viewer/platform/qt/NearestScale.h"
#include "viewer/platform/qt/PictureOverlay.h"

namespace {

namespace fs = std::filesystem;
constexpr int kPageWidth = 1200, kPageHeight = 1800;

fs::path BenchFolder() { return fs::temp_directory_path() / "folivo-display-bench"; }

const std::string& PagePath() {
    static const std::string path = [] {
        const fs::path folder = BenchFolder();
        fs::create_directories(folder);
        const fs::path page = folder / "page.jpg";
        if (!fs::exists(page))
            (void)folivo::ReplaceFileContents(page, folivo::testing::MakeScannedPageJpeg(kPageWidth, kPageHeight, 7));
        folivo::DriveMap map = folivo::DriveMap::Defaults();
        map.Set('B', folder);
        folivo::DriveMap::SetCurrent(map);
        return std::string("b:\\page.jpg");
    }();
    return path;
}

// The ideal page at the shown size, made without the viewer's scaling.
std::vector<std::uint32_t> IdealPage(const folivo::TBitmap& full, int width, int height) {
    if (width <= full.Width() && height <= full.Height())
        return folivo::testing::AreaAveraged({full.Data(), full.Width(), full.Height(), full.Width()}, width, height);
    const QImage image(reinterpret_cast<const uchar*>(full.Data()), full.Width(), full.Height(), full.Width() * 4,
                       QImage::Format_RGB32);
    const QImage scaled = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels[static_cast<std::size_t>(y) * width], scaled.constScanLine(y),
                    static_cast<std::size_t>(width) * 4);
    return pixels;
}

enum class Made { ScaledBackBuffer, BeforeScaleChoice, DisplayPixels };

// The display picture as it was made before: at the smallest DCT scale
// still holding the shown size, then averaged the rest of the way.
folivo::Surface MadeAsBefore(const std::string& file, int width, int height) {
    int denominator = 1;
    for (const int d : {8, 4, 2})
        if (1.0 / d >= std::max(static_cast<double>(width) / kPageWidth, static_cast<double>(height) / kPageHeight)) {
            denominator = d;
            break;
        }
    folivo::TBitmap scaled;
    (void)folivo::DecodeJpeg(file, scaled, denominator);
    const folivo::TBitmap shrunk = folivo::AreaDownscale(scaled, width, height);
    folivo::Surface surface(width, height);
    std::memcpy(surface.Data(), shrunk.Data(), static_cast<std::size_t>(width) * height * 4);
    return surface;
}

// One display: the back buffer's size and the area it is shown in.
void ShownPage(benchmark::State& state, int bufferWidth, int bufferHeight, int displayWidth, int displayHeight,
               Made made) {
    const bool atDisplayPixels = made != Made::ScaledBackBuffer;
    folivo::TSusiePlugIn plugIns;
    const std::string& path = PagePath();
    const folivo::DisplayArea area = folivo::FitKeepingAspect(bufferWidth, bufferHeight, displayWidth, displayHeight);
    // The left page fills its half, as a page taller than the screen does.
    const folivo::TRect to{0, 0, bufferWidth / 2, bufferHeight};
    const int shownWidth = (to.Right * area.width + bufferWidth / 2) / bufferWidth;
    const int shownHeight = (to.Bottom * area.height + bufferHeight / 2) / bufferHeight;
    const folivo::TRect page{0, 0, kPageWidth, kPageHeight};
    if (made == Made::BeforeScaleChoice && (shownWidth > kPageWidth || shownHeight > kPageHeight)) {
        state.SkipWithError("an enlarged page is made from the whole scan, as before");
        return;
    }

    // What the load holds: the page shrunk to the half it fills.
    const folivo::PagePicture loaded = folivo::DecodePagePicture(path, plugIns, (bufferWidth / 2.0) / kPageWidth,
                                                                 static_cast<double>(bufferHeight) / kPageHeight);
    folivo::Surface held(kPageWidth + 1, kPageHeight + 1, kPageWidth, kPageHeight, loaded.pixels.Width(),
                         loaded.pixels.Height(), folivo::PixelBuffer(loaded.pixels.Data(),
                                                                     loaded.pixels.Data() + loaded.pixels.Width() *
                                                                                                loaded.pixels.Height()));
    folivo::Surface backBuffer(bufferWidth, bufferHeight);
    folivo::StretchBlit(held, page, backBuffer, to, {});
    const folivo::PagePicture full = folivo::DecodePagePicture(path, plugIns);
    const std::vector<std::uint32_t> reference = IdealPage(full.pixels, shownWidth, shownHeight);

    QImage frame(area.width, area.height, QImage::Format_RGB32);
    folivo::Surface sharp;
    std::string file;
    if (made == Made::BeforeScaleChoice) {
        std::ifstream in(BenchFolder() / "page.jpg", std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (auto _ : state) {
        if (made == Made::DisplayPixels) sharp = folivo::MakeDisplayPicture(path, plugIns, page, shownWidth, shownHeight);
        // The file is read here too, as the display picture reads it.
        if (made == Made::BeforeScaleChoice) {
            std::ifstream in(BenchFolder() / "page.jpg", std::ios::binary);
            file.assign(std::istreambuf_iterator<char>(in), {});
            sharp = MadeAsBefore(file, shownWidth, shownHeight);
        }
        benchmark::DoNotOptimize(sharp.Data());
    }
    folivo::ScaleNearest(backBuffer, {0, 0, bufferWidth, bufferHeight}, frame);
    if (atDisplayPixels) folivo::LayOver({&sharp, 0, 0}, frame);
    state.counters["psnr_dB"] = folivo::testing::Psnr(
        {reinterpret_cast<const std::uint32_t*>(frame.constBits()), shownWidth, shownHeight, frame.bytesPerLine() / 4},
        {reference.data(), shownWidth, shownHeight, shownWidth});
    state.counters["shown_w"] = shownWidth;
    state.counters["shown_h"] = shownHeight;
}

void Register() {
    struct Display {
        const char* name;
        int bufferWidth, bufferHeight, displayWidth, displayHeight;
    };
    struct Way {
        const char* name;
        Made made;
    };
    for (const Display& d : {Display{"FullScreen1024_on_1920x1080", 1024, 768, 1920, 1080},
                             Display{"FullScreen1024_on_3840x2160", 1024, 768, 3840, 2160},
                             Display{"Window640_grown_to_800x600", 640, 480, 800, 600},
                             Display{"Window640_grown_to_960x720", 640, 480, 960, 720},
                             Display{"Window640_grown_to_1001x703", 640, 480, 1001, 703},
                             Display{"Window640_grown_to_1120x840", 640, 480, 1120, 840},
                             Display{"Window640_grown_to_1280x960", 640, 480, 1280, 960}}) {
        for (const Way& way : {Way{"ScaledBackBuffer/", Made::ScaledBackBuffer},
                               Way{"BeforeScaleChoice/", Made::BeforeScaleChoice},
                               Way{"DisplayPixels/", Made::DisplayPixels}}) {
            benchmark::RegisterBenchmark((std::string(way.name) + d.name).c_str(),
                                         [d, way](benchmark::State& state) {
                                             ShownPage(state, d.bufferWidth, d.bufferHeight, d.displayWidth,
                                                       d.displayHeight, way.made);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    }
}
const bool registered = (Register(), true);

}  // namespace
