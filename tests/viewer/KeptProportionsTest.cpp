// Pages drawn smaller than they are stored, as a page with its proportions
// kept is in the 640 × 480 window, are averaged down like every other page
// shown, not drawn by dropping pixel rows.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "AreaReference.h"
#include "BookFixture.h"
#include "ReadingRecord.h"
#include "core/book/PageEntry.h"
#include "viewer/screens/SpreadLayout.h"

namespace folivo {
namespace {

using testing::BookFixture;
using Input = HeadlessPlatform::Input;

// Fine blocks, a little larger than the pixels a page is stored at:
// dropping rows or columns of them leaves bands and moiré where the ideal
// shows an even pattern.
std::uint32_t Lines(int x, int y) { return (((x / 3) % 2) ^ ((y / 3) % 2)) ? 0xF0F0F0u : 0x202020u; }

TEST(KeptProportions, PagesShownSmallerThanStoredAreAveragedDown) {
    struct Case {
        const char* what;
        int width, height;
    } cases[] = {
        {"a wide page", 1800, 1100},
        {"a tall narrow page", 500, 1700},
        {"a page of the half's shape", 960, 1440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BookFixture f;
        f.tree.File("pages/page.bmp", testing::MakeBmp24(c.width, c.height, Lines));
        f.Load(f.Book("b.folvR", {FormatEntryLine({0, 0, c.width, c.height, "d:\\pages\\page.bmp"})}));
        ASSERT_TRUE(f.loaded.Loaded);
        TForm1TestAccess::Settings(f.form).KeepProportions = true;
        f.machine.AtFrame(3, Input::Press(Key::Escape));
        testing::Record(f);
        const TRect at = PagePlace(f.form.CurrentBook(), 0, THalf::Left, 640, 480, {false, true});
        const int w = at.Right - at.Left, h = at.Bottom - at.Top;
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        std::vector<std::uint32_t> scan, shown;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) scan.push_back(0xFF000000u | Lines(x, y));
        const Surface& frame = f.machine.LastFrame();
        for (int y = at.Top; y < at.Bottom; ++y)
            for (int x = at.Left; x < at.Right; ++x) shown.push_back(frame.At(x, y));
        const std::vector<std::uint32_t> ideal = testing::AreaAveraged({scan.data(), c.width, c.height, c.width}, w, h);
        EXPECT_GT(testing::Psnr({shown.data(), w, h, w}, {ideal.data(), w, h, w}), 30.0) << w << " x " << h;
    }
}

}  // namespace
}  // namespace folivo
