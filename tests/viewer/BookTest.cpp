/*
 * Tests a TBook on its own; the paths are plain strings, and no file is made for them. Begin
 * starts a book from its path, which settles how PagesOf later turns an entry into one or two page
 * rectangles. SetPage fills rows of the page table, and Page, PageWidth and PageHeight read them
 * back.
 */
#include "viewer/book/Book.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace folivo {
namespace {

// The kind and direction come from the extension, without regard to case;
// only a generic ".folv" book keeps a spread whole.
TEST(Book, TheExtensionSetsTheDirectionAndWhetherSpreadsAreCut) {
    // The last two rows are the fallbacks: an unknown extension, or one found only in a folder's
    // name, reads rightwards and still cuts.
    const struct {
        const char* path;
        TReadingDirection direction;
        bool splits;
    } cases[] = {
        {"d:\\b.folvL", TReadingDirection::LeftReading, true},
        {"d:\\b.FOLVl", TReadingDirection::LeftReading, true},
        {"d:\\b.folvR", TReadingDirection::RightReading, true},
        {"d:\\b.folv", TReadingDirection::RightReading, false},
        {"d:\\b.folvx", TReadingDirection::RightReading, true},
        {"d:\\dir.folvL\\b", TReadingDirection::RightReading, true},
    };
    // The entry names only the right half, x 640 to 1280; a cut must supply the left half, 0 to
    // 640, itself.
    const TPageEntry spread{{640, 0, 1280, 900}, "d:\\s.bmp"};
    for (const auto& c : cases) {
        TBook book;
        book.Begin(c.path);
        EXPECT_EQ(book.ReadingDirection, c.direction) << c.path;
        const TEntryPages pages = book.PagesOf(spread);
        EXPECT_EQ(pages.IsSpread(), c.splits) << c.path;
        if (c.splits) {
            // The left half comes first in both reading directions.
            EXPECT_EQ(std::vector<TRect>(pages.begin(), pages.end()),
                      (std::vector<TRect>{{0, 0, 640, 900}, {640, 0, 1280, 900}}));
        } else {
            EXPECT_EQ(pages.Rects[0], (TRect{640, 0, 1280, 900}));
        }
    }
}

TEST(Book, ARowKeepsItsRectangleAndMeasuresIt) {
    TBook book;
    book.SetPage(7, {10, 20, 110, 220});
    EXPECT_EQ(book.Page(7), (TRect{10, 20, 110, 220}));
    EXPECT_EQ(book.PageWidth(7), 100);
    EXPECT_EQ(book.PageHeight(7), 200);
    // A row never set reads as an empty rectangle, even beside a filled one.
    EXPECT_EQ(book.Page(6), (TRect{}));
}

TEST(Book, BeginEmptiesThePageTable) {
    TBook book;
    book.SetPage(0, {1, 2, 3, 4});
    // First and last rows together show that the clearing reaches both ends of the table.
    book.SetPage(TBook::kRows - 1, {5, 6, 7, 8});
    book.Begin("d:\\next.folvL");
    EXPECT_EQ(book.Page(0), (TRect{}));
    EXPECT_EQ(book.Page(TBook::kRows - 1), (TRect{}));
}

// A row holds what the book file says; its size never overflows.
TEST(Book, APageSizeIsHeldAtTheEndsOfInt) {
    // INT_MAX - INT_MIN does not fit an int, so it stops at INT_MAX. Reversed edges keep their
    // sign: 3 - 10 gives -7, not 0.
    const struct {
        TRect rect;
        int width, height;
    } cases[] = {
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, INT_MAX, INT_MAX},
        {{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, INT_MIN, INT_MIN},
        {{-5, 10, -1, 3}, 4, -7},
    };
    for (const auto& c : cases) {
        TBook book;
        book.SetPage(3, c.rect);
        EXPECT_EQ(book.PageWidth(3), c.width);
        EXPECT_EQ(book.PageHeight(3), c.height);
    }
}

}  // namespace
}  // namespace folivo
