// One title-screen frame at 1024 × 768, composed as the screens do: a black
// fill from a one-pixel swatch, the title page stretched, a colour-keyed
// sprite, and a present to the headless machine.

#include <benchmark/benchmark.h>

#include "core/plugin/SusiePlugIn.h"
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

}  // namespace
