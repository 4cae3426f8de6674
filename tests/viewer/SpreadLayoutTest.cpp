#include "viewer/screens/SpreadLayout.h"

#include <gtest/gtest.h>

namespace folivo {
namespace {

constexpr int W = 1024, H = 768;

// Pages 0 and 1 the halves of one spread, pages 2 and 3 pages alone.
TBook Pages(TRect spreadLeft, TRect spreadRight, TRect alone) {
    TBook book;
    book.SetPage(0, spreadLeft);
    book.SetPage(1, spreadRight);
    book.JoinToNext(0);
    book.SetPage(2, alone);
    book.SetPage(3, alone);
    return book;
}

TEST(SpreadLayout, PlacesEachPageByHowPagesAreFitted) {
    const TRect tallPage{0, 0, 1200, 1800};  // taller than the screen by more than it is wide
    const TRect smallPage{0, 0, 300, 400};
    const struct {
        const char* what;
        TRect left, right, alone;
        int page;
        THalf half;
        TPageFit fit;
        TRect expected;
    } cases[] = {
        // As ever: a big page fills its half, a small one stands at its size.
        {"big page as ever", tallPage, tallPage, tallPage, 2, THalf::Left, {}, {0, 0, 512, 768}},
        {"small page as ever", tallPage, tallPage, smallPage, 3, THalf::Right, {}, {512, 184, 812, 584}},
        {"small page stretched", tallPage, tallPage, smallPage, 2, THalf::Left, {true, false}, {0, 0, 512, 768}},
        // Kept proportions: 1200 × 1800 in 512 × 768 is 512 × 768 exactly.
        {"big page kept", tallPage, tallPage, tallPage, 2, THalf::Left, {false, true}, {0, 0, 512, 768}},
        // A wide page is shrunk to the half's width and centred upright.
        {"wide page kept", tallPage, tallPage, {0, 0, 1600, 600}, 3, THalf::Right, {false, true}, {512, 288, 1024, 480}},
        // A small page is not enlarged unless stretched, then to the height.
        {"small page kept", tallPage, tallPage, smallPage, 2, THalf::Left, {false, true}, {212, 184, 512, 584}},
        {"small page kept stretched", tallPage, tallPage, smallPage, 3, THalf::Right, {true, true}, {512, 42, 1024, 725}},
        // Halves of unequal width share the wider one's factor and meet at the
        // spine: 1600 × 900 and 800 × 900, both scaled by 512 / 1600.
        {"spread's wide half", {0, 0, 1600, 900}, {1600, 0, 2400, 900}, smallPage, 0, THalf::Left, {false, true},
         {0, 240, 512, 528}},
        {"spread's narrow half", {0, 0, 1600, 900}, {1600, 0, 2400, 900}, smallPage, 1, THalf::Right, {false, true},
         {512, 240, 768, 528}},
        // A page with no area is placed as ever.
        {"empty page kept", tallPage, tallPage, {5, 5, 5, 9}, 2, THalf::Left, {false, true}, {512, 382, 512, 386}},
    };
    for (const auto& c : cases) {
        const TBook book = Pages(c.left, c.right, c.alone);
        EXPECT_EQ(PagePlace(book, c.page, c.half, W, H, c.fit), c.expected) << c.what;
    }
}

// A spread's halves are together only as the left and right of one shown
// pair: the left half at an even index.
TEST(SpreadLayout, AHalfAtAnOddIndexStandsAlone) {
    TBook book;
    book.SetPage(1, {0, 0, 1600, 900});
    book.SetPage(2, {1600, 0, 2000, 900});
    book.JoinToNext(1);
    EXPECT_EQ(book.PartnerOf(1), std::nullopt);
    EXPECT_EQ(book.PartnerOf(2), std::nullopt);
    // Alone, the narrow half keeps its own factor: 400 × 900 in 512 × 768.
    EXPECT_EQ(PagePlace(book, 2, THalf::Left, W, H, {false, true}), (TRect{512 - 341, 0, 512, 768}));
    // A new book forgets the old one's spreads.
    book.JoinToNext(0);
    EXPECT_EQ(book.PartnerOf(1), 0);
    book.Begin("d:\\b.folvR");
    EXPECT_EQ(book.PartnerOf(1), std::nullopt);
}

}  // namespace
}  // namespace folivo
