// The display-size pictures made in the background: a decode that has not
// begun when its pictures stop being wanted is given up, and a picture given
// up is made again when it is asked for.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "TempTree.h"
#include "TestImages.h"
#include "core/plugin/SusiePlugIn.h"
#include "viewer/load/DisplayPicture.h"

namespace folivo {
namespace {

using testing::ScopedDriveMap;
using testing::TempTree;

class DisplayPicturesTest : public ::testing::Test {
protected:
    DisplayPicturesTest()
        : drives([this] {
              DriveMap map;
              map.Set('D', tree.Root());
              return map;
          }()) {}

    // Page p: a scan of one grey, shown at half its size.
    DisplayPictureKey Page(int p) {
        const std::string name = "p" + std::to_string(p) + ".bmp";
        const auto grey = static_cast<std::uint32_t>(p * 9 + 20) * 0x010101u;
        tree.File(name, testing::MakeBmp24(800, 600, [grey](int, int) { return grey; }));
        return {p, "d:\\" + name, {0, 0, 800, 600}, 400, 300};
    }

    TempTree tree;
    ScopedDriveMap drives;
    TSusiePlugIn noPlugIns;
};

TEST_F(DisplayPicturesTest, DecodesNoLongerWantedBeforeTheyBeginAreGivenUpAndMadeAgainWhenAsked) {
    std::vector<DisplayPictureKey> swept;
    for (int p = 0; p < 12; ++p) swept.push_back(Page(p));
    DisplayPictures pictures(noPlugIns);
    // The pointer runs over twelve spreads, then rests on the last: only the
    // decodes that had a core before it came to rest are made besides it.
    pictures.Start(swept);
    pictures.Prepare({swept.back()}, {});
    const Surface* last = pictures.Get(swept.back());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->At(0, 0) & 0xFF, 11u * 9 + 20);
    const int cores = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
    // Waiting for every decode still running: the first one asked for
    // again afterwards is made, whether it was given up or let go.
    const Surface* first = pictures.Get(swept.front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->At(0, 0) & 0xFF, 20u);
    EXPECT_LE(pictures.Decodes(), cores + 2) << "of the twelve swept over, only those begun before the rest were made";
    EXPECT_GE(pictures.Decodes(), 2);
}

}  // namespace
}  // namespace folivo
