// Pages that cannot be made: each is told once for its file, or once for
// an archive however many of its pages fail, and shows in its place as a
// marked card with its page number and why; a missing page is told and
// left out the same way whichever way the book reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "BookFixture.h"
#include "TestArchives.h"
#include "core/book/PageEntry.h"

namespace folivo {
namespace {

using testing::BookFixture;
using Input = HeadlessPlatform::Input;

constexpr std::uint32_t kGreen = 0x00C000;

std::string Entry(const std::string& path, int width = 40, int height = 60) {
    return FormatEntryLine({0, 0, width, height, path});
}

std::size_t CountHolding(const std::vector<std::string>& messages, const std::string& part) {
    return static_cast<std::size_t>(std::count_if(messages.begin(), messages.end(), [&](const std::string& m) {
        return m.find(part) != std::string::npos;
    }));
}

// A good page, then what the case puts behind the book, then a good page.
struct Hostile {
    const char* what;
    // Writes the pages under D:\ and returns their entries.
    std::vector<std::string> (*pages)(BookFixture& f);
    std::string named;         // what the one message names
    std::vector<int> failed;  // the slots shown as cards
};

std::vector<std::string> Undecodable(BookFixture& f) {
    f.tree.File("pages/bad.jpg", std::string(4000, 'x'));
    return {Entry("d:\\pages\\bad.jpg")};
}

// Every member of the archive fails to read: it was cut short, and no
// member can be found any more.
std::vector<std::string> TruncatedArchive(BookFixture& f) {
    std::vector<std::pair<std::string, std::string>> members;
    std::vector<std::string> rows;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "p" + std::to_string(i) + ".bmp";
        members.push_back({name, testing::MakeBmp24(40, 60, [](int, int) { return 0x2040A0u; })});
        rows.push_back(Entry("d:\\pages\\vol.cbz\\" + name));
    }
    const std::string zip = testing::MakeArchive(testing::ArchiveKind::ZipDeflated, members);
    f.tree.File("pages/vol.cbz", zip.substr(0, zip.size() / 3));
    return rows;
}

TEST(FailedPages, EachFileOrArchiveIsToldOnceAndItsPagesAreMarked) {
    std::vector<int> archiveSlots;
    for (int i = 1; i <= 12; ++i) archiveSlots.push_back(i);
    const Hostile cases[] = {
        {"a picture no decoder reads", Undecodable, "bad.jpg", {1}},
        {"an archive cut short", TruncatedArchive, "vol.cbz", archiveSlots},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        BookFixture f;
        std::vector<std::string> rows{Entry(f.Picture("first.bmp", 40, 60, kGreen, kGreen))};
        for (const std::string& row : c.pages(f)) rows.push_back(row);
        rows.push_back(Entry(f.Picture("last.bmp", 40, 60, kGreen, kGreen)));
        f.Load(f.Book("b.folvR", rows));
        ASSERT_TRUE(f.loaded.Loaded);
        const std::vector<std::string> messages = f.Messages();
        EXPECT_EQ(messages.size(), 1u) << (messages.empty() ? "" : messages[0]);
        EXPECT_EQ(CountHolding(messages, c.named), 1u);
        const TDrawScreen& screen = f.form.Screen();
        for (int slot : c.failed) {
            SCOPED_TRACE(slot);
            EXPECT_FALSE(f.Filled(slot));
            const auto& failure = screen.PageFailure[static_cast<std::size_t>(slot)];
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->number, slot + 1);
            EXPECT_NE(failure->reason.find(c.named), std::string::npos) << failure->reason;
        }
        EXPECT_FALSE(screen.PageFailure[0].has_value());
        EXPECT_EQ(f.Colour(static_cast<int>(rows.size()) - 1, 5, 5), kGreen);
    }
}

// The card stands where the page would, at any size: in the spread, with
// the text, and as a thumbnail, with the frame and the cross alone.
TEST(FailedPages, AFailedPageIsDrawnAsAMarkedCardInThePagesPlace) {
    BookFixture f;
    f.tree.File("pages/bad.jpg", std::string(4000, 'x'));
    f.Load(f.Book("b.folvR", {Entry(f.Picture("first.bmp", 40, 60, kGreen, kGreen)), Entry("d:\\pages\\bad.jpg")}));
    TDrawScreen& screen = TForm1TestAccess::Screen(f.form);
    ASSERT_TRUE(screen.PageFailure[1].has_value());
    for (const TRect to : {TRect{320, 0, 640, 480}, TRect{10, 10, 116, 106}}) {
        SCOPED_TRACE(to.Right - to.Left);
        screen.BackBuffer->Fill(0xFF000000u);
        screen.BlitPage(0, 0, 40, 60, to.Left, to.Top, to.Right, to.Bottom, 1);
        int field = 0, frame = 0, other = 0;
        for (int y = to.Top; y < to.Bottom; ++y) {
            for (int x = to.Left; x < to.Right; ++x) {
                const std::uint32_t pixel = screen.BackBuffer->At(x, y) & 0xFFFFFF;
                if (pixel == 0x282828) {
                    ++field;
                } else if (pixel == 0xD02020) {
                    ++frame;
                } else {
                    ++other;  // the text, smoothed
                }
            }
        }
        const int area = (to.Right - to.Left) * (to.Bottom - to.Top);
        EXPECT_GT(field, area / 2);
        EXPECT_GT(frame, 2 * (to.Right - to.Left));
        if (area > 100 * 100) EXPECT_GT(other, 100) << "the text";
        EXPECT_EQ(screen.BackBuffer->At(to.Left - 1, to.Top) & 0xFFFFFF, 0u)
            << "nothing outside the page's place";
    }
}

// A page that fails while the book is read is no box that would take the
// key meant for the next turn: the reader meets it in its place.
TEST(FailedPages, APageThatFailsWhileReadingShowsInItsPlaceWithNoBox) {
    BookFixture f;
    f.tree.File("pages/bad.jpg", std::string(4000, 'x'));
    std::vector<std::string> rows;
    for (int i = 0; i < 11; ++i) rows.push_back(Entry(f.Picture("p" + std::to_string(i) + ".bmp", 40, 60, kGreen, kGreen)));
    rows.push_back(Entry("d:\\pages\\bad.jpg"));
    f.Begin(f.Book("b.folvR", rows));
    ASSERT_TRUE(f.loaded.Loaded);
    TForm1TestAccess::Settings(f.form).PageSpeed = 1000;
    f.machine.AtFrame(2, Input::Press(Key::End));
    f.machine.AtFrame(3, Input::Release(Key::End));
    f.machine.AtFrame(6, Input::Press(Key::PageUp));
    f.machine.AtFrame(7, Input::Release(Key::PageUp));
    f.machine.AtFrame(30, Input::Press(Key::Escape));
    std::optional<TFailedPage> failure;
    f.machine.OnPresent([&](const Surface&, int) {
        if (!failure) failure = f.form.Screen().PageFailure[11];
    });
    EXPECT_THROW(f.Read(), ProcessEnded);
    EXPECT_TRUE(f.Messages().empty()) << f.Messages()[0];
    EXPECT_EQ(f.form.Reading().LeftPage, 8) << "both presses were turns";
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->number, 12);
}

// A missing picture is told and left out whichever way the book reads, the
// first of a left-reading pair or the second alike.
TEST(FailedPages, AMissingPageIsToldAndLeftOutTheSameWayInBothDirections) {
    struct Case {
        const char* book;
        int missingAt;  // its place among the entries
    } cases[] = {
        {"b.folvR", 1}, {"b.folvL", 1}, {"b.folvR", 2}, {"b.folvL", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.book) + " " + std::to_string(c.missingAt));
        BookFixture f;
        std::vector<std::string> rows;
        for (int i = 0; i < 4; ++i) rows.push_back(Entry(f.Picture("p" + std::to_string(i) + ".bmp", 40, 60, kGreen, kGreen)));
        rows.insert(rows.begin() + c.missingAt, Entry("d:\\pages\\gone.bmp"));
        f.Load(f.Book(c.book, rows));
        EXPECT_EQ(f.Messages(), (std::vector<std::string>{"d:\\pages\\gone.bmpが見つかりません スキップします！"}));
        EXPECT_EQ(f.form.CurrentBook().LastPage, 3);
        for (int slot = 0; slot <= 3; ++slot) EXPECT_EQ(f.Colour(slot, 5, 5), kGreen) << slot;
    }
}

}  // namespace
}  // namespace folivo
