#include <gtest/gtest.h>

#include "TempTree.h"
#include "core/text/CutToWidth.h"

namespace folivo {
namespace {

using testing::Sjis;

// Every byte 8 pixels wide: a double-byte character is 16, as on the
// screen, and a cut between its two bytes would still measure as fitting.
int ByteWidth(std::string_view text) { return 8 * static_cast<int>(text.size()); }

TEST(CutToWidth, CutsAtAWholeCharacterAndEndsWithAnEllipsisOnlyWhenTheTextIsTooWide) {
    struct Case {
        const char* what;
        std::string text;
        int maxWidth;
        std::string cut;
    } cases[] = {
        {"fits exactly", "abcd", 32, "abcd"},
        {"one pixel short", "abcde", 39, Sjis("ab…")},
        {"double-byte characters", Sjis("表紙の絵"), 60, Sjis("表紙…")},
        // Byte by byte, 'a' and the lead byte of 表 would fit before "…".
        {"never a lead byte alone", Sjis("a表示"), 32, Sjis("a…")},
        {"second byte of the last character is \\", Sjis("xソソソ"), 48, Sjis("xソ…")},
        {"half-width katakana are single bytes", Sjis("ｱｲｳｴｵ"), 32, Sjis("ｱｲ…")},
        {"only the ellipsis fits", Sjis("表紙"), 20, Sjis("…")},
        {"not even the ellipsis fits", "abc", 15, ""},
        {"empty", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cp932::CutToWidth(c.text, c.maxWidth, ByteWidth), c.cut);
    }
}

}  // namespace
}  // namespace folivo
