/*
 * Runs TSusiePlugIn against real loadable modules copied into a temporary folder, so that listing,
 * loading, decoding and refusal are tested through actual calls into plug-in code. A test installs
 * variants, loads them by mask or by folder, then decodes a file made by Picture, whose mode byte
 * selects how the test decoder answers. A call counter read from the module shows whether a
 * plug-in was asked at all, and the colour of a pixel shows which one answered. Files have to be
 * in place before the load, since that is when the folder is read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>

#include "TempTree.h"
#include "core/ini/IniFile.h"
#include "core/plugin/SusiePlugIn.h"
#include "xyz_format.h"

namespace folivo {
namespace {

namespace fs = std::filesystem;
using testing::ScopedDriveMap;
using testing::TempTree;

// A plug-in folder on drive P: filled with copies of the test plug-in's
// variants under names of the test's choosing (names decide the order).
class PlugInFolder : public ::testing::Test {
protected:
    // The map must be complete before it is moved into the scoped object; after the move the local
    // is no longer used.
    PlugInFolder() {
        DriveMap map;
        map.Set('P', tree.Root());
        drives.emplace(std::move(map));
    }

    // A variant "xyz" comes from xyz/xyz.spi below the test plug-in directory; the broken file has
    // a name of its own. copy_file throws when the target exists, so a test has to use a new name
    // or clear the folder first.
    void Install(const std::string& variant, const std::string& name, const std::string& folder = "Plug-in") {
        fs::path from = fs::path(FOLIVO_TEST_PLUGIN_DIR) / variant / (variant + ".spi");
        if (variant == "notamodule") from = fs::path(FOLIVO_TEST_PLUGIN_DIR) / "notamodule" / "broken.spi";
        fs::create_directories(tree.Root() / folder);
        fs::copy_file(from, tree.Root() / folder / name);
    }

    // Returns -1 when the module does not export the counter, which keeps that case apart from a
    // plug-in that was loaded and called 0 times.
    static int CallCount(TPlug* plug) {
        auto count = reinterpret_cast<int32_t (*)()>(::dlsym(plug->Module, "XyzCallCount"));
        return count ? count() : -1;
    }

    // Declared before the drive map, so it is built first and destroyed last: the folder outlives
    // the mapping that points into it.
    TempTree tree;
    // Optional so that a test can replace the mapping half-way with emplace, which destroys the
    // old scoped map before it builds the new one.
    std::optional<ScopedDriveMap> drives;
    const std::string mask = "P:\\Plug-in\\*.spi";
};

// Pixel (x, y) is (10x, 20y, 200), so the last pixel of the default 5 by 3 picture, (4, 2), is
// (40, 40, 200). The tests look there because a swapped axis or a flipped row order would give
// another colour.
std::vector<uint8_t> Picture(uint8_t mode, uint16_t w = 5, uint16_t h = 3) {
    return xyz_make_file(mode, w, h, [](int x, int y) {
        return XyzColor{static_cast<uint8_t>(10 * x), static_cast<uint8_t>(20 * y), 200};
    });
}

TEST_F(PlugInFolder, LoadingFillsTheRecordAndTheFilterOnce) {
    Install("xyz", "a.spi");
    TSusiePlugIn host;
    EXPECT_EQ(host.Filter(), "AllType   [*.*]|*.*|");
    EXPECT_EQ(host.LoadPlugIns(mask), 1);
    // A loaded plug-in appends one label and pattern pair to the filter, built from its type name
    // "T" and its mask "*.XYZ".
    EXPECT_EQ(host.Filter(), "AllType   [*.*]|*.*|T   [*.XYZ]|*.XYZ|");
    TPlug* plug = host.GetPlugIn(0);
    ASSERT_NE(plug, nullptr);
    EXPECT_EQ(plug->FileName, "P:\\Plug-in\\a.spi");
    EXPECT_EQ(plug->ApiVersion, "00IN");
    EXPECT_EQ(plug->PlugInName, "XYZ test decoder");
    EXPECT_EQ(plug->FileMask, "*.XYZ");
    EXPECT_EQ(plug->FileTypeName, "T");
    EXPECT_NE(plug->IsSupported, nullptr);
    EXPECT_NE(plug->GetPicture, nullptr);
    // Both ends of the range are checked: with one plug-in loaded, index 1 equals Count() and
    // gives null just as -1 does.
    EXPECT_EQ(host.GetPlugIn(-1), nullptr);
    EXPECT_EQ(host.GetPlugIn(host.Count()), nullptr);

    // The same mask again: the module is already in the list.
    EXPECT_EQ(host.LoadPlugIns(mask), 0);
    EXPECT_EQ(host.Count(), 1);
    EXPECT_EQ(host.Filter(), "AllType   [*.*]|*.*|T   [*.XYZ]|*.XYZ|");

    // Unloading keeps the filter, so loading again lists the plug-in twice.
    host.UnloadPlugIns();
    EXPECT_EQ(host.Count(), 0);
    EXPECT_EQ(host.LoadPlugIns(mask), 1);
    EXPECT_EQ(host.Filter(), "AllType   [*.*]|*.*|T   [*.XYZ]|*.XYZ|T   [*.XYZ]|*.XYZ|");
}

TEST_F(PlugInFolder, RefusesWhatCannotServeAndSkipsHiddenFiles) {
    // The first three match the mask and so are turned down when loaded. The dot file matches as
    // well but is passed over as hidden, and "d.txt" fails the mask.
    Install("lowercase", "a.spi");
    Install("no_info", "b.spi");
    Install("notamodule", "c.spi");
    Install("xyz", ".hidden.spi");
    Install("xyz", "d.txt");
    TSusiePlugIn host;
    EXPECT_EQ(host.LoadPlugIns(mask), 0);
    EXPECT_EQ(host.Count(), 0);
    EXPECT_EQ(host.Filter(), "AllType   [*.*]|*.*|");
    // A missing folder and an unmapped drive letter both count as nothing loaded, not as an error.
    EXPECT_EQ(host.LoadPlugIns("P:\\nowhere\\*.spi"), 0);
    EXPECT_EQ(host.LoadPlugIns("Q:\\*.spi"), 0);
}

TEST_F(PlugInFolder, AFolderNoDriveHoldsIsLoadedFromThisFileSystem) {
    Install("xyz", "a.spi", "off-drive/Plug-in");
    // The upper-case extension has to be accepted here too, although the host file system tells
    // the cases apart.
    Install("xyz_second", "B.SPI", "off-drive/Plug-in");
    Install("xyz", ".hidden.spi", "off-drive/Plug-in");
    Install("xyz", "d.txt", "off-drive/Plug-in");
    drives.emplace(DriveMap{});  // no letter holds the folder
    const fs::path folder = tree.Root() / "off-drive/Plug-in";
    TSusiePlugIn host;
    ASSERT_EQ(host.LoadPlugInFolder(folder), 2);
    EXPECT_EQ(host.GetPlugIn(0)->HostFile, folder / "a.spi");
    // Without a drive there is no Windows path to give, so FileName stays empty and HostFile alone
    // identifies the module.
    EXPECT_EQ(host.GetPlugIn(0)->FileName, "");
    EXPECT_EQ(host.GetPlugIn(1)->HostFile, folder / "B.SPI");
    std::vector<uint8_t> file = Picture(XYZ_MODE_DECODE);
    TBitmap bitmap;
    ASSERT_TRUE(host.DecodeMemory(file.data(), file.size(), &bitmap));
    EXPECT_EQ(bitmap.Pixel(4, 2), Rgb(40, 40, 200));
    // Loaded once only, like a folder a drive holds.
    EXPECT_EQ(host.LoadPlugInFolder(folder), 0);
    EXPECT_EQ(host.LoadPlugInFolder(tree.Root() / "nowhere"), 0);

    // Where a drive does hold it, the record names it as a mask load would.
    DriveMap map;
    map.Set('P', tree.Root());
    drives.emplace(std::move(map));
    // A fresh host is needed, because the first one already holds both modules and would load 0.
    TSusiePlugIn named;
    ASSERT_EQ(named.LoadPlugInFolder(folder), 2);
    EXPECT_EQ(named.GetPlugIn(0)->FileName, "P:\\off-drive\\Plug-in\\a.spi");
    // Loading by mask recognises the modules that were loaded by folder, so the two ways share one
    // notion of "already in the list".
    EXPECT_EQ(named.LoadPlugIns("P:\\off-drive\\Plug-in\\*.spi"), 0);
}

// Both variants are accepted into the list, yet decoding leaves them out as long as either
// IsSupported or GetPicture is missing.
TEST_F(PlugInFolder, APlugInLackingAnEntryPointIsNeverAsked) {
    Install("no_issupported", "a.spi");
    Install("no_getpicture", "b.spi");
    TSusiePlugIn host;
    ASSERT_EQ(host.LoadPlugIns(mask), 2);
    std::vector<uint8_t> file = Picture(XYZ_MODE_DECODE);
    TBitmap bitmap;
    EXPECT_FALSE(host.DecodeMemory(file.data(), file.size(), &bitmap));
    // Expecting 0 also proves that the counter was found, since a missing export would give -1.
    EXPECT_EQ(CallCount(host.GetPlugIn(0)), 0);
    EXPECT_EQ(CallCount(host.GetPlugIn(1)), 0);
    EXPECT_TRUE(bitmap.Empty());
}

TEST_F(PlugInFolder, TheFirstListedPlugInThatDecodesWins) {
    // Listed in upper-cased byte order: "A.SPI" before "B.SPI".
    Install("xyz", "a.spi");
    Install("xyz_second", "B.spi");
    TSusiePlugIn host;
    ASSERT_EQ(host.LoadPlugIns(mask), 2);
    EXPECT_EQ(host.GetPlugIn(0)->PlugInName, "XYZ test decoder");
    std::vector<uint8_t> file = Picture(XYZ_MODE_DECODE);
    TBitmap bitmap;
    ASSERT_TRUE(host.DecodeMemory(file.data(), file.size(), &bitmap));
    ASSERT_EQ(bitmap.Width(), 5);
    ASSERT_EQ(bitmap.Height(), 3);
    EXPECT_EQ(bitmap.Pixel(0, 0), Rgb(0, 0, 200));
    EXPECT_EQ(bitmap.Pixel(4, 2), Rgb(40, 40, 200));
    // The second plug-in was not even asked whether it supports the file: the search ends at the
    // first success.
    EXPECT_EQ(CallCount(host.GetPlugIn(1)), 0);

    TSusiePlugIn reversed;
    // Renaming "a.spi" to "c.spi" moves it behind "B.spi" for the next load. The first host keeps
    // the order it loaded.
    fs::rename(tree.Root() / "Plug-in/a.spi", tree.Root() / "Plug-in/c.spi");
    ASSERT_EQ(reversed.LoadPlugIns(mask), 2);
    ASSERT_TRUE(reversed.DecodeMemory(file.data(), file.size(), &bitmap));
    // The second variant paints this pixel (1, 2, 3) whatever the file says, which tells its
    // answer from the first one's (40, 40, 200).
    EXPECT_EQ(bitmap.Pixel(4, 2), Rgb(1, 2, 3));
}

TEST_F(PlugInFolder, AFailedOrMalformedResultIsPassedOverAndLeavesTheBitmap) {
    Install("xyz", "a.spi");
    TSusiePlugIn host;
    ASSERT_EQ(host.LoadPlugIns(mask), 1);
    for (uint8_t mode :
         {XYZ_MODE_FAIL, XYZ_MODE_BAD_HEADER_SIZE, XYZ_MODE_TOO_WIDE, XYZ_MODE_SHORT_PIXELS, XYZ_MODE_HUGE_TABLE}) {
        SCOPED_TRACE(static_cast<int>(mode));
        std::vector<uint8_t> file = Picture(mode);
        TBitmap bitmap(2, 2);
        // A marker pixel in a 2 by 2 bitmap reveals a decode that resizes or writes the target
        // before the result has been checked.
        bitmap.SetPixel(1, 1, Rgb(9, 9, 9));
        EXPECT_FALSE(host.DecodeMemory(file.data(), file.size(), &bitmap));
        EXPECT_EQ(bitmap.Width(), 2);
        EXPECT_EQ(bitmap.Pixel(1, 1), Rgb(9, 9, 9));
    }
}

TEST_F(PlugInFolder, AHandleTheBlockCheckRefusesIsNeverFreedAndTheNextPlugInDecodes) {
    // The misbehaving plug-ins are listed first; "z.spi" decodes properly.
    Install("foreign_info", "a.spi");
    Install("foreign_bits", "b.spi");
    Install("same_block", "c.spi");
    Install("xyz_second", "z.spi");
    TSusiePlugIn host;
    ASSERT_EQ(host.LoadPlugIns(mask), 4);
    std::vector<uint8_t> file = Picture(XYZ_MODE_DECODE);
    TBitmap bitmap;
    ASSERT_TRUE(host.DecodeMemory(file.data(), file.size(), &bitmap));
    EXPECT_EQ(bitmap.Pixel(4, 2), Rgb(1, 2, 3));
    // Two calls were counted in each of the four, so the three refused plug-ins did get to deliver
    // their results before the search went on to "z.spi".
    for (int i = 0; i < 4; ++i) EXPECT_EQ(CallCount(host.GetPlugIn(i)), 2) << host.GetPlugIn(i)->FileName;

    // Alone, each of them leaves the bitmap as it was.
    for (const char* variant : {"foreign_info", "foreign_bits", "same_block"}) {
        SCOPED_TRACE(variant);
        // Clears the previous variant, which would otherwise be loaded along with the new one and
        // also make the copy to "a.spi" fail.
        fs::remove_all(tree.Root() / "Plug-in");
        Install(variant, "a.spi");
        TSusiePlugIn alone;
        ASSERT_EQ(alone.LoadPlugIns(mask), 1);
        TBitmap untouched(2, 2);
        EXPECT_FALSE(alone.DecodeMemory(file.data(), file.size(), &untouched));
        EXPECT_EQ(untouched.Width(), 2);
    }
}

TEST_F(PlugInFolder, CopiesEveryRowLayoutAndBitCount) {
    Install("xyz", "a.spi");
    TSusiePlugIn host;
    ASSERT_EQ(host.LoadPlugIns(mask), 1);
    struct Layout {
        uint8_t mode;
        // A plain function pointer is enough because the lambdas capture nothing. The expected
        // colours follow from x and y alone, not from the colours Picture puts into the file.
        uint32_t (*expected)(int x, int y);
    } layouts[] = {
        {XYZ_MODE_PALETTE8, [](int x, int) { return Rgb(x % 256, 255 - x % 256, 0); }},
        {XYZ_MODE_PALETTE1, [](int x, int y) { return (x + y) % 2 ? Rgb(255, 255, 255) : Rgb(0, 0, 0); }},
        {XYZ_MODE_PALETTE4,
         [](int x, int y) {
             // Sixteen grey-to-blue steps of 17 span 0 to 255 exactly. Pixel (36, 4) has index 40
             // % 16 = 8 and so the colour (136, 136, 119).
             int i = (x + y) % 16;
             return Rgb(17 * i, 17 * i, 255 - 17 * i);
         }},
        {XYZ_MODE_RGB555,
         [](int x, int y) {
             // Widens 5 bits to 8 with rounding: 31 gives 7920 / 31 = 255, and 16 gives 4095 / 31
             // = 132. A plain shift by three would stop at 248.
             auto scale = [](int v) { return static_cast<uint8_t>((v * 255 + 15) / 31); };
             return Rgb(scale(x % 32), scale(y % 32), 255);
         }},
        {XYZ_MODE_RGB32, [](int x, int y) { return Rgb((x + y) % 256, y % 256, x % 256); }},
    };
    // Odd widths leave padding at the end of every row.
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(static_cast<int>(layout.mode));
        // With bitmap rows aligned to four bytes, 37 pixels need 5 bytes at 1 bit, 19 at 4 bits,
        // 37 at 8 and 74 at 16, stored as 8, 20, 40 and 76. At 32 bits the 148 bytes come out
        // even.
        std::vector<uint8_t> file = Picture(layout.mode, 37, 5);
        TBitmap bitmap;
        ASSERT_TRUE(host.DecodeMemory(file.data(), file.size(), &bitmap));
        ASSERT_EQ(bitmap.Width(), 37);
        ASSERT_EQ(bitmap.Height(), 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 37; ++x) ASSERT_EQ(bitmap.Pixel(x, y), layout.expected(x, y)) << x << "," << y;
    }
}

TEST_F(PlugInFolder, NothingIsAskedWithoutABitmapOrWithoutPlugIns) {
    Install("xyz", "a.spi");
    std::vector<uint8_t> file = Picture(XYZ_MODE_DECODE);
    // The module lies in the folder, but this host has not been told to load it.
    TSusiePlugIn empty;
    TBitmap bitmap(1, 1);
    EXPECT_FALSE(empty.DecodeMemory(file.data(), file.size(), &bitmap));
    EXPECT_EQ(bitmap.Width(), 1);

    TSusiePlugIn host;
    ASSERT_EQ(host.LoadPlugIns(mask), 1);
    EXPECT_FALSE(host.DecodeMemory(file.data(), file.size(), nullptr));
    EXPECT_FALSE(host.DecodeMemory(nullptr, 10, &bitmap));
    // Neither the missing bitmap nor the null data got as far as the plug-in, so the arguments are
    // checked before the first call.
    EXPECT_EQ(CallCount(host.GetPlugIn(0)), 0);
}

TEST_F(PlugInFolder, ProgressReachesOnWorkingAndNeverCancels) {
    Install("progress", "a.spi");
    TSusiePlugIn host;
    ASSERT_EQ(host.LoadPlugIns(mask), 1);
    std::vector<std::pair<int, int>> calls;
    // The handler captures by reference, so the vector has to stay alive as long as the host may
    // decode.
    host.SetOnWorking([&](TSusiePlugIn* sender, int num, int denom) {
        EXPECT_EQ(sender, &host);
        calls.emplace_back(num, denom);
    });
    std::vector<uint8_t> file = Picture(XYZ_MODE_DECODE);
    TBitmap bitmap;
    EXPECT_TRUE(host.DecodeMemory(file.data(), file.size(), &bitmap));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    // Called directly, outside a decode and with 0 as its last argument, the callback still
    // returns 0, which tells a Susie plug-in to carry on.
    EXPECT_EQ(ProgressCallback(1, 1, 0), 0);
}

TEST_F(PlugInFolder, DecodeFileReadsThroughTheDriveMap) {
    Install("xyz", "a.spi");
    std::vector<uint8_t> picture = Picture(XYZ_MODE_DECODE);
    tree.File("Scans/Page.XYZ", std::string(picture.begin(), picture.end()));
    TSusiePlugIn host;
    ASSERT_EQ(host.LoadPlugIns(mask), 1);
    TBitmap bitmap;
    // Drive letter, folder and file name differ in case from what is on disk and still resolve.
    EXPECT_TRUE(host.DecodeFile("p:\\scans\\page.xyz", &bitmap));
    EXPECT_EQ(bitmap.Width(), 5);
    // A file that cannot be read throws, while false is the answer when no plug-in decodes the
    // data.
    EXPECT_THROW(host.DecodeFile("p:\\scans\\missing.xyz", &bitmap), TFileError);

    std::string stream(picture.begin(), picture.end());
    TBitmap fromStream;
    // The size given may exceed what the string holds, here by 100 bytes, and the picture still
    // decodes.
    EXPECT_TRUE(host.DecodeStream(stream, stream.size() + 100, &fromStream));
    EXPECT_EQ(fromStream.Height(), 3);
}

TEST_F(PlugInFolder, LoadedReadsTheFolderFromTheSettingsStoreOnlyWithAutoSusie) {
    Install("xyz", "a.spi");
    ::setenv("XDG_CONFIG_HOME", (tree.Root() / "config").c_str(), 1);
    fs::create_directories(tree.Root() / "config/folivo");
    // The stored value is a folder with its trailing separator, not a mask.
    ASSERT_TRUE(IniFile(SusieSettingsFile()).WriteString("HKEY_CURRENT_USER", "Software", "P:\\Plug-in\\"));

    TSusiePlugIn off;
    off.Loaded();
    EXPECT_EQ(off.Count(), 0);
    TSusiePlugIn on;
    // Has to be set before Loaded, which consults it; the host above shows that it is off by
    // default.
    on.SetAutoSusie(true);
    on.Loaded();
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(on.Count(), 1);
}

}  // namespace
}  // namespace folivo
