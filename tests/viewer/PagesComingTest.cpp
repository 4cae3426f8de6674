// Reading while the book's pages are still being decoded: reading begins
// at the first spread, a turn or a jump to a spread not made yet waits for
// it with the screen left as it was, leaving stops the decoding, and an
// image that cannot be decoded is told while reading.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BookFixture.h"
#include "core/book/PageEntry.h"

namespace folivo {
namespace {

using testing::BookFixture;
using Input = HeadlessPlatform::Input;

std::string Entry(int l, int t, int r, int b, const std::string& path) { return FormatEntryLine({l, t, r, b, path}); }

constexpr int kPages = 40;

// The colour of entry i: each its own.
uint32_t EntryColour(int i) { return 0x200000u + 0x050000u * static_cast<uint32_t>(i % 40) + 0x40u * (i / 40 + 1); }

// A book of narrow pages, 40 unless said, each standing against the spine
// at its own size; which entry a slot holds depends on the way the book
// reads.
struct PagedBook {
    BookFixture f;
    bool leftReading = false;
    int pages = kPages;
    std::string path;

    PagedBook(const std::string& name, const std::vector<int>& broken = {}, int count = kPages)
        : leftReading(name.back() == 'L'), pages(count) {
        std::vector<std::string> rows;
        for (int i = 0; i < pages; ++i) {
            const std::string file = "p" + std::to_string(i) + (IsBroken(broken, i) ? ".jpg" : ".bmp");
            if (IsBroken(broken, i)) {
                f.tree.File("pages/" + file, "\xFF\xD8\xFF not a picture");
                rows.push_back(Entry(0, 0, 40, 60, "d:\\pages\\" + file));
            } else {
                rows.push_back(Entry(0, 0, 40, 60, f.Picture(file, 40, 60, EntryColour(i), EntryColour(i))));
            }
        }
        path = f.Book(name, rows);
    }
    static bool IsBroken(const std::vector<int>& broken, int i) {
        return std::find(broken.begin(), broken.end(), i) != broken.end();
    }
    // A left-reading book holds each pair right to left.
    uint32_t SlotColour(int slot) const { return EntryColour(leftReading ? slot ^ 1 : slot); }
    // What a frame shows on either side of the spine.
    static std::pair<uint32_t, uint32_t> Halves(const Surface& frame) {
        return {frame.At(300, 240) & 0xFFFFFF, frame.At(340, 240) & 0xFFFFFF};
    }
    std::pair<uint32_t, uint32_t> Spread(int left) const { return {SlotColour(left), SlotColour(left + 1)}; }
    bool IsPage(uint32_t colour) const {
        for (int slot = 0; slot < pages; ++slot)
            if (SlotColour(slot) == colour) return true;
        return false;
    }
};

TEST(PagesComing, ReadingBeginsAtTheFirstSpreadAndAJumpWaitsForItsSpread) {
    for (const char* name : {"b.folvR", "b.folvL"}) {
        SCOPED_TRACE(name);
        PagedBook book(name);
        BookFixture& f = book.f;
        ASSERT_EQ(f.Begin(book.path).Next(), TScreenMode::Reading);
        EXPECT_TRUE(f.Filled(0) && f.Filled(1));
        // Pages are placed only while the viewer waits or reads, at most a
        // few ahead of those asked for: the end of the book is still to come.
        EXPECT_TRUE(f.form.Screen().PagePending(38));
        EXPECT_FALSE(f.Filled(38));
        EXPECT_EQ(f.form.CurrentBook().LastPage, kPages - 1);

        // End after the first frame, then a turn back, then Escape once the
        // turn is over. Input at frame n comes after the frame of index n - 1.
        const int start = f.machine.Presents();
        f.machine.AtFrame(start + 1, Input::Press(Key::End));
        f.machine.AtFrame(start + 2, Input::Release(Key::End));
        f.machine.AtFrame(start + 4, Input::Press(Key::PageUp));
        f.machine.AtFrame(start + 5, Input::Release(Key::PageUp));
        f.machine.AtFrame(start + 200, Input::Press(Key::Escape));
        bool endPendingWhenAsked = false;
        std::vector<std::pair<uint32_t, uint32_t>> shown;
        f.machine.OnPresent([&](const Surface& frame, int index) {
            if (index == start) endPendingWhenAsked = f.form.Screen().PagePending(38);
            shown.push_back(PagedBook::Halves(frame));
        });
        EXPECT_THROW(f.Read(), ProcessEnded);
        EXPECT_TRUE(endPendingWhenAsked);
        // Every frame shows pages of the book on both halves: none is ever
        // blank, and the spread asked for comes next after the first.
        ASSERT_GE(shown.size(), 3u);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(book.IsPage(shown[i].first)) << i;
            EXPECT_TRUE(book.IsPage(shown[i].second)) << i;
        }
        EXPECT_EQ(shown.front(), book.Spread(0));
        auto firstOther = std::find_if(shown.begin(), shown.end(), [&](const auto& s) { return s != book.Spread(0); });
        ASSERT_NE(firstOther, shown.end());
        EXPECT_EQ(*firstOther, book.Spread(38));
        EXPECT_EQ(shown.back(), book.Spread(36));
        EXPECT_TRUE(f.Messages().empty());
    }
}

// A pair clicked in the index before its pages have come: the index stays
// until they have, and reading goes on at that spread.
TEST(PagesComing, AnIndexJumpToASpreadStillToComeOpensItWhenItComes) {
    PagedBook book("b.folvR", {}, 200);
    BookFixture& f = book.f;
    ASSERT_EQ(f.Begin(book.path).Next(), TScreenMode::Reading);
    const int start = f.machine.Presents();
    // Input at frame n comes after the frame of index n - 1.
    f.machine.AtFrame(start + 1, Input::Press(Key::Space));
    f.machine.AtFrame(start + 2, Input::Release(Key::Space));
    // To the last rows, the grid starting at page 174: the pair of pages
    // 192 and 193 stands in the fourth.
    f.machine.AtFrame(start + 3, Input::Roll(40));
    const int x = 320 - 318 + 30, y = 240 - 240 + 96 * 3 + 48;
    f.machine.AtFrame(start + 4, Input::Move(x, y));
    f.machine.AtFrame(start + 5, Input::Down(MouseButton::Left, x, y));
    f.machine.AtFrame(start + 6, Input::Up(MouseButton::Left, x, y));
    f.machine.AtFrame(start + 40, Input::Press(Key::Escape));
    bool pendingWhenClicked = false;
    f.machine.OnPresent([&](const Surface&, int index) {
        if (index == start + 5) pendingWhenClicked = f.form.Screen().PagePending(192);
    });
    EXPECT_THROW(f.Read(), ProcessEnded);
    EXPECT_TRUE(pendingWhenClicked);
    EXPECT_EQ(f.form.Reading().LeftPage, 192);
    EXPECT_EQ(PagedBook::Halves(f.machine.LastFrame()), book.Spread(192));
}

// Leaving for another book while the pages are still coming: the decoding
// stops, every page is let go, and the next book has nothing of the first.
TEST(PagesComing, AnotherBookDroppedWhileThePagesComeStopsThemAndLetsThemGo) {
    PagedBook book("b.folvR");
    BookFixture& f = book.f;
    const std::string other = f.Picture("other.bmp", 40, 60, 0x0000FF, 0x0000FF);
    const std::string otherBook = f.Book("other.folvR", {Entry(0, 0, 40, 60, other)});
    ASSERT_EQ(f.Begin(book.path).Next(), TScreenMode::Reading);
    const std::string hostOther = (f.tree.Root() / "other.folvR").string();
    f.machine.AtFrame(f.machine.Presents() + 1, Input::DropFiles({hostOther}));
    EXPECT_EQ(f.Read(), TScreenMode::Title);
    EXPECT_FALSE(f.AnyPending());
    for (int i = 0; i < kPages; ++i) EXPECT_FALSE(f.Filled(i)) << i;

    f.Load(otherBook);
    EXPECT_EQ(f.form.CurrentBook().LastPage, 0);
    EXPECT_EQ(f.Colour(0, 5, 5), 0x0000FFu);
    for (int i = 1; i < kPages; ++i) EXPECT_FALSE(f.Filled(i)) << i;
    EXPECT_TRUE(f.Messages().empty());
}

// An image that cannot be decoded, met after reading has begun: no box
// takes the reader's next key; its page stays empty, marked in its place
// with its number and the file.
TEST(PagesComing, AnImageThatCannotBeDecodedIsMarkedInItsPlaceWhileReading) {
    PagedBook book("b.folvR", {30});
    BookFixture& f = book.f;
    ASSERT_EQ(f.Begin(book.path).Next(), TScreenMode::Reading);
    EXPECT_TRUE(f.Messages().empty());
    bool ended = false, filled30 = true;
    uint32_t colour31 = 0;
    std::optional<TFailedPage> failure;
    f.machine.OnPresent([&](const Surface&, int index) {
        if (ended || f.AnyPending()) return;
        ended = true;
        filled30 = f.Filled(30);
        colour31 = f.Colour(31, 5, 5);
        failure = f.form.Screen().PageFailure[30];
        f.machine.AtFrame(index + 1, Input::Press(Key::Escape));
    });
    EXPECT_THROW(f.Read(), ProcessEnded);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(f.Messages().empty());
    EXPECT_FALSE(filled30);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->number, 31);
    EXPECT_NE(failure->reason.find("d:\\pages\\p30.jpg"), std::string::npos) << failure->reason;
    EXPECT_EQ(colour31, EntryColour(31));
}

}  // namespace
}  // namespace folivo
