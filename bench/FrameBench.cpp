// One title-screen frame at 1024 × 768, composed as the screens do: a black
// fill from a one-pixel swatch, the title page stretched, a colour-keyed
// sprite, and a present to the headless machine.

#include <benchmark/benchmark.h>

#include "core/plugin/SusiePlugIn.h"
#include "viewer/draw/DrawScreen.h"
#include "viewer/platform/headless/HeadlessPlatform.h"

namespace {

class BenchHost : public folivo::DrawScreenHost {
public:
    int DisplayWidth() const override { return 1024; }
    int DisplayHeight() const override { return 768; }
    folivo::Platform& Machine() override { return machine; }
    folivo::TSusiePlugIn& PlugIns() override { return plugIns; }
    void SaveSettings() override {}
    folivo::HeadlessPlatform machine;
    folivo::TSusiePlugIn plugIns;
};

void TitleFrame1024(benchmark::State& state) {
    BenchHost host;
    // Argument 1: the headless machine keeps a copy of every frame, as tests
    // want; 0: it only counts them, as a real display would just show them.
    host.machine.SetKeepFrames(state.range(0) != 0);
    folivo::TDrawScreen screen(host);
    screen.DisplayKind = 2;
    screen.Init();
    screen.LoadResourceImage(1, "A");
    screen.LoadResourceImage(2, "TITLE2");
    const int cx = 512, cy = 384;
    for (auto _ : state) {
        screen.Blit(2, 78, 3, 79, 0, 0, 1024, 768, 1, folivo::TDrawScreen::BlitCopy);
        screen.Blit(0, 0, 319, 479, cx - 160, cy - 240, cx + 160, cy + 240, 2, folivo::TDrawScreen::BlitCopy);
        screen.Blit(1, 82, 204, 266, cx - 101, cy - 92, cx + 102, cy + 92, 1, folivo::TDrawScreen::BlitKeyed);
        screen.Blit(0, 0, 1024, 768, 0, 0, 0, 0, 0, folivo::TDrawScreen::BlitPresent);
    }
}
BENCHMARK(TitleFrame1024)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
