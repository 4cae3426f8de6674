// The display-size pictures made in the background: a decode that has not
// begun when its pictures stop being wanted is given up, and a picture given
// up is made again when it is asked for.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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
    // The pointer runs over twelve spreads, then rests on the last, while
    // every core is busy elsewhere: none of the twelve decodes has begun when
    // the pointer comes to rest, however slowly this thread runs.
    {
        std::vector<std::unique_ptr<DisplayDecodeSlot>> busy;
        for (int core = 0; core < DisplayDecodeSlot::Count(); ++core) busy.push_back(std::make_unique<DisplayDecodeSlot>());
        pictures.Start(swept);
        pictures.Prepare({swept.back()}, {});
    }
    const Surface* last = pictures.Get(swept.back());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->At(0, 0) & 0xFF, 11u * 9 + 20);
    // The first one asked for again afterwards is made, though given up.
    const Surface* first = pictures.Get(swept.front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->At(0, 0) & 0xFF, 20u);
    EXPECT_EQ(pictures.Decodes(), 2) << "of the twelve swept over, only the one rested on and the one asked for again";
}

}  // namespace
}  // namespace folivo
