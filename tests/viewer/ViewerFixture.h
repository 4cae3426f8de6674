#pragma once

// A draw screen on the headless machine, with the form's part played by a
// small host.

#include <gtest/gtest.h>

#include <optional>

#include "TempTree.h"
#include "core/plugin/SusiePlugIn.h"
#include "viewer/draw/DrawScreen.h"
#include "viewer/platform/headless/HeadlessPlatform.h"

namespace folivo::testing {

class FakeHost : public DrawScreenHost {
public:
    int DisplayWidth() const override { return width; }
    int DisplayHeight() const override { return height; }
    Platform& Machine() override { return machine; }
    TSusiePlugIn& PlugIns() override { return plugIns; }

    int width = 640;
    int height = 480;
    HeadlessPlatform machine;
    TSusiePlugIn plugIns;
};

// A surface filled by a function of (x, y).
template <typename F>
std::unique_ptr<Surface> MakeSurface(int width, int height, F pixel) {
    auto surface = std::make_unique<Surface>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) surface->Row(y)[x] = pixel(x, y);
    return surface;
}

// A windowed draw screen whose pages come from files in a temporary tree
// named on drive D:, with the plug-ins on drive P:.
class PagesOnScreen : public ::testing::Test {
protected:
    PagesOnScreen() : screen(host) {
        DriveMap map;
        map.Set('D', tree.Root());
        map.Set('P', FOLIVO_PLUGIN_DIR);
        drives.emplace(std::move(map));
        screen.DisplayKind = TDisplayKind::Window;
        screen.Init();
    }

    TempTree tree;
    std::optional<ScopedDriveMap> drives;
    FakeHost host;
    TDrawScreen screen;
};

}  // namespace folivo::testing
