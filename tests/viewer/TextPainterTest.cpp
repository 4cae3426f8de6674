#include <gtest/gtest.h>

#include "viewer/draw/TextPainter.h"

namespace folivo {
namespace {

TEST(FontFamiliesFor, PutsAFittingJapaneseFaceRightAfterTheWindowsOne) {
    struct Case {
        std::string face, standIn;
    } cases[] = {
        {"MS ゴシック", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ 明朝", "IPAMincho"},
        {"Arial", "IPAGothic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        std::vector<std::string> families = FontFamiliesFor(c.face);
        // Stops the test on a shorter list, since the indexing below would read past its end.
        ASSERT_GE(families.size(), 3u);
        EXPECT_EQ(families[0], c.face);
        EXPECT_EQ(families[1], c.standIn);
        EXPECT_EQ(families.back(), "sans-serif");
    }
    EXPECT_EQ(FontFamiliesFor("System")[0], "IPAGothic");
}

}  // namespace
}  // namespace folivo
