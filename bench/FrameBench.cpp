// One title-screen frame at 1024 × 768, composed as the screens do: a black
// fill from a one-pixel swatch, the title page stretched, a colour-keyed
// sprite, and a present to the headless machine.

#include <benchmark/benchmark.h>

#include "core/plugin/SusiePlugIn.h"
#include "viewer/draw/Blit.h"
#include "viewer/draw/DrawScreen.h"
#include "viewer/form/LoadScreenImages.h"
#include "viewer/platform/headless/HeadlessPlatform.h"
#include "viewer/screens/Furniture.h"

namespace {

class BenchHost : public folivo::DrawScreenHost {
public:
    int DisplayWidth() const override { return 1024; }
    int DisplayHeight() const override { return 768; }
    folivo::Platform& Machine() override { return machine; }
    folivo::TSusiePlugIn& PlugIns() override { return plugIns; }
    folivo::HeadlessPlatform machine;
    folivo::TSusiePlugIn plugIns;
};

void TitleFrame1024(benchmark::State& state) {
    BenchHost host;
    // Argument 1: the headless machine keeps a copy of every frame, as tests
    // want; 0: it only counts them, as a real display would just show them.
    host.machine.SetKeepFrames(state.range(0) != 0);
    folivo::TDrawScreen screen(host);
    screen.DisplayKind = folivo::TDisplayKind::FullScreen;
    screen.Init();
    folivo::LoadScreenImages(screen);
    const int cx = 512, cy = 384;
    const screen_images::PixelRect panel = screen_images::FindRegion(screen_images::Art::MenuPanel).rect;
    for (auto _ : state) {
        folivo::DrawBlack(screen, {0, 0, 1024, 768});
        folivo::DrawTitlePage(screen);
        screen.Blit(panel.left, panel.top, panel.right, panel.bottom, cx - 101, cy - 92, cx + 102, cy + 92,
                    folivo::kSpriteSheet, folivo::TBlitMode::Keyed);
        folivo::PresentFrame(screen);
    }
}
BENCHMARK(TitleFrame1024)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A page drawn smaller than its surface holds it, as every frame of a turn
// draws the leaf and a page whose proportions are kept is drawn: averaged
// down (argument 1, as pages are drawn now) beside dropping rows and
// columns (0, as they were). The page is stored at the half it fills at
// 1024 × 768; `width` and `height` are where it is drawn.
void PageDrawnSmaller(benchmark::State& state) {
    const bool averaged = state.range(0) != 0;
    const int width = static_cast<int>(state.range(1)), height = static_cast<int>(state.range(2));
    folivo::Surface page(1201, 1801, 0, 0, 512, 768);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 512; ++x) page.Row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>(x * 7 + y * 13);
    folivo::Surface backBuffer(1024, 768);
    const folivo::BlitOptions options{folivo::BlitClip::Cut, false, 0, averaged};
    for (auto _ : state) {
        folivo::StretchBlit(page, {0, 0, 1200, 1800}, backBuffer, {0, 0, width, height}, options);
        benchmark::DoNotOptimize(backBuffer.Data());
    }
}
BENCHMARK(PageDrawnSmaller)
    ->ArgNames({"averaged", "w", "h"})
    ->Args({0, 512, 341})
    ->Args({1, 512, 341})
    ->Args({0, 256, 768})
    ->Args({1, 256, 768})
    ->Args({0, 106, 96})
    ->Args({1, 106, 96})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
