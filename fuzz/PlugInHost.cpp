/*
 * Keeps one plug-in host per module path until the process ends, and runs inputs through a host
 * while checking the bitmap it leaves behind.
 */
#include "fuzz/PlugInHost.h"

#include <map>

#include "core/fs/DriveMap.h"
#include "fuzz/FuzzTarget.h"

namespace folivo::fuzz {

TSusiePlugIn& HostOf(std::string_view modulePath) {
    static std::map<std::string, TSusiePlugIn, std::less<>> hosts;
    auto found = hosts.find(modulePath);
    if (found != hosts.end()) return found->second;
    // The plug-in folders as drives of their own, beside the usual drives.
    DriveMap map = DriveMap::Defaults();
    map.Set('P', std::filesystem::path(FOLIVO_FUZZ_PLUGIN_DIR));
    map.Set('Q', std::filesystem::path(FOLIVO_FUZZ_ECHO_DIR));
    // The drives must be current before LoadPlugIns is given a path on P: or Q:.
    DriveMap::SetCurrent(std::move(map));
    // A std::map does not move its elements, so references already handed out stay valid as hosts
    // are added.
    TSusiePlugIn& host = hosts.try_emplace(std::string(modulePath)).first->second;
    if (host.LoadPlugIns(modulePath) != 1)
        throw std::runtime_error("cannot load the plug-in " + std::string(modulePath));
    return host;
}

std::optional<TBitmap> DecodeThroughHost(TSusiePlugIn& host, std::string_view data) {
    TBitmap bitmap(1, 1);
    // A marker pixel: after a failed decode, its colour and the 1 x 1 size show that nothing was
    // written.
    bitmap.SetPixel(0, 0, 0xFF123456);
    if (!host.DecodeMemory(data.data(), data.size(), &bitmap)) {
        FUZZ_CHECK(bitmap.Width() == 1 && bitmap.Height() == 1 && bitmap.Pixel(0, 0) == 0xFF123456);
        return std::nullopt;
    }
    FUZZ_CHECK(!bitmap.Empty());
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) FUZZ_CHECK(bitmap.Pixel(x, y) >> 24 == 0xFF);
    return bitmap;
}

}  // namespace folivo::fuzz
