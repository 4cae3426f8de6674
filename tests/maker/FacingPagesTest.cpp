// Which page faces which, as Folivo lays a book out: rows in slots two by
// two, left-reading books in pairs with the earlier row on the right; and
// the preview that shows a row's page beside its facing one.

#include "MakerFixture.h"
#include "maker/model/FacingPages.h"

namespace zelkit::testing {
namespace {

using folivo::TFileKind;

// A slot as "row:left-right" (the part of the picture across), "-" empty.
std::vector<std::string> Described(const std::vector<TPageSlot>& pageSlots) {
    std::vector<std::string> shown;
    for (const TPageSlot& slot : pageSlots)
        shown.push_back(slot.Row < 0 ? "-"
                                     : std::to_string(slot.Row) + ":" + std::to_string(slot.Rect.Left) + "-" +
                                           std::to_string(slot.Rect.Right));
    return shown;
}

const std::string kPage = "0,0,100,150,e:\\p.jpg";
const std::string kSpread = "100,0,200,150,e:\\s.jpg";
const std::string kMissing = "0,0,100,150,e:\\missing.jpg";

TEST(FacingPages, RowsTakeTheSlotsFolivoGivesThem) {
    struct Case {
        const char* what;
        TFileKind kind;
        std::vector<std::string> rows;
        std::vector<std::string> pageSlots;
    };
    const std::vector<Case> cases = {
        {"right: page, spread, page",
         TFileKind::fkBookRight,
         {kPage, kSpread, kPage},
         {"0:0-100", "1:0-100", "1:100-200", "2:0-100"}},
        {"left: two pages, the earlier on the right", TFileKind::fkBookLeft, {kPage, kPage}, {"1:0-100", "0:0-100"}},
        {"left: two spreads, each its own pair",
         TFileKind::fkBookLeft,
         {kSpread, kSpread},
         {"0:0-100", "0:100-200", "1:0-100", "1:100-200"}},
        {"left: three pages, the third alone on the right",
         TFileKind::fkBookLeft,
         {kPage, kPage, kPage},
         {"1:0-100", "0:0-100", "-", "2:0-100"}},
        {"left: a spread beside a page is shown whole",
         TFileKind::fkBookLeft,
         {kSpread, kPage},
         {"1:0-100", "0:100-200"}},
        {"left: a single spread", TFileKind::fkBookLeft, {kSpread}, {"0:0-100", "0:100-200"}},
        {"left: a missing first picture starts no pair",
         TFileKind::fkBookLeft,
         {kMissing, kPage, kPage},
         {"2:0-100", "1:0-100"}},
        {"right: a missing picture takes no slot, nor does a line that is no entry",
         TFileKind::fkBookRight,
         {kPage, kMissing, "odd line", kPage},
         {"0:0-100", "3:0-100"}},
    };
    const auto exists = [](const folivo::TPageEntry& entry) { return entry.Path != "e:\\missing.jpg"; };
    for (const Case& c : cases) EXPECT_EQ(Described(PageSlots(c.rows, c.kind, exists)), c.pageSlots) << c.what;
}

TEST(FacingPages, ARowFacesThePageBesideItsFirst) {
    const std::vector<TPageSlot> pageSlots =
        PageSlots({kPage, kPage, kPage}, TFileKind::fkBookLeft, [](const folivo::TPageEntry&) { return true; });
    const std::optional<TFacingPair> first = FacingPairOf(pageSlots, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Left.Row, 1);
    EXPECT_EQ(first->Right.Row, 0);
    const std::optional<TFacingPair> third = FacingPairOf(pageSlots, 2);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->Left.Row, -1);
    EXPECT_EQ(third->Right.Row, 2);
    EXPECT_FALSE(FacingPairOf(pageSlots, 5));
}

class FacingPreview : public MakerFixture {
protected:
    // A picture of one colour below E:\; its row.
    std::string FlatPage(const std::string& relative, int width, int height, std::uint32_t colour) {
        tree.File(relative, folivo::testing::MakeBmp24(width, height, [colour](int, int) { return colour; }));
        return "0,0," + std::to_string(width) + "," + std::to_string(height) + "," + WinPath(relative);
    }
};

// Two pages, the first red and 40 x 30, the second blue and 20 x 60: the
// pair is shown at the taller one's height, in reading order.
TEST_F(FacingPreview, ShowsTheRowsPageBesideItsFacingOneInTheReadingDirection) {
    constexpr std::uint32_t kRed = 0xFFD02020, kBlue = 0xFF2020D0;
    for (auto [picture, leftColour] : {std::pair{&TForm2::Image1Click, kBlue}, std::pair{&TForm2::Image2Click, kRed}}) {
        form1.Entries.Clear();
        Make(picture);
        AddRows({FlatPage("p1.bmp", 40, 30, kRed), FlatPage("p2.bmp", 20, 60, kBlue)});
        form1.Spread1->trigger();
        ClickRow(0);
        const QImage& shown = form1.Image1->Picture();
        EXPECT_EQ(shown.size(), QSize(80 + 20, 60));
        EXPECT_EQ(shown.pixel(2, 30) & 0xFFFFFF, leftColour & 0xFFFFFF) << "book kind " << form1.BookKind();
        EXPECT_EQ(PreviewSize(), QSize(100, 60));
        form1.Spread1->trigger();
        ClickRow(0);
        EXPECT_EQ(form1.Image1->Picture().size(), QSize(40, 30)) << "the row's own picture once the choice is off";
    }
    EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace zelkit::testing
