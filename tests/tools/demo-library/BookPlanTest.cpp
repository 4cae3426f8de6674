// The plan alone: pages come out in reading order and each book says its
// direction by its extension.

#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "BookPlan.h"
#include "core/book/FileKind.h"

namespace demo_library {
namespace {

// The order a reader meets the pages: a left-reading book's spread is read
// right half first.
std::vector<int> PagesInReadingOrder(const BookPlan& book) {
    // Flattens the planned images to page numbers. For an image holding pages 6 and 7, either
    // direction yields 6 then 7, provided PagesOnHalves put 6 on the side that is read first.
    std::vector<int> pages;
    for (const PlannedImage& image : PlanImages(book)) {
        const HalfPages halves = PagesOnHalves(image, book.direction);
        if (!image.spread) {
            // A single page is reported in leftHalf whichever way the book reads.
            pages.push_back(halves.leftHalf);
        } else if (book.direction == ReadingDirection::Leftwards) {
            pages.push_back(halves.rightHalf);
            pages.push_back(halves.leftHalf);
        } else {
            pages.push_back(halves.leftHalf);
            pages.push_back(halves.rightHalf);
        }
    }
    return pages;
}

TEST(BookPlanTest, BooksReadInBothDirections) {
    const std::vector<BookPlan> books = DemoBooks();
    // Stops the test here if the count is off, since the lines below index both books.
    ASSERT_EQ(books.size(), 2u);
    EXPECT_EQ(books[0].direction, ReadingDirection::Leftwards);
    EXPECT_EQ(books[1].direction, ReadingDirection::Rightwards);
}

TEST(BookPlanTest, EveryBookReadsItsPagesOneToLastInOrder) {
    for (const BookPlan& book : DemoBooks()) {
        std::vector<int> expected(static_cast<std::size_t>(book.pageCount));
        // Fills 1, 2, 3 up to pageCount. Comparing whole lists catches a missing, repeated or
        // swapped page, and also a spread whose halves are the wrong way round.
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_EQ(PagesInReadingOrder(book), expected) << book.bookFileName;
    }
}

TEST(BookPlanTest, LeftReadingSpreadPutsTheEarlierPageOnTheRight) {
    // The image begins at page 6 and is a spread, so it also holds page 7; only the side each page
    // lands on depends on the direction.
    const PlannedImage spread{6, true};
    EXPECT_EQ(PagesOnHalves(spread, ReadingDirection::Leftwards).rightHalf, 6);
    EXPECT_EQ(PagesOnHalves(spread, ReadingDirection::Leftwards).leftHalf, 7);
    EXPECT_EQ(PagesOnHalves(spread, ReadingDirection::Rightwards).leftHalf, 6);
    EXPECT_EQ(PagesOnHalves(spread, ReadingDirection::Rightwards).rightHalf, 7);
}

TEST(BookPlanTest, EachBookHasExactlyOneSpread) {
    for (const BookPlan& book : DemoBooks()) {
        const std::vector<PlannedImage> images = PlanImages(book);
        EXPECT_EQ(std::count_if(images.begin(), images.end(), [](const PlannedImage& image) { return image.spread; }),
                  1)
            << book.bookFileName;
    }
}

TEST(BookPlanTest, ExtensionMatchesTheReadingDirection) {
    for (const BookPlan& book : DemoBooks()) {
        // The kind is worked out from the file name alone, so a book whose extension contradicts
        // its planned direction fails here.
        const folivo::TFileKind expected = book.direction == ReadingDirection::Leftwards
                                               ? folivo::TFileKind::fkBookLeft
                                               : folivo::TFileKind::fkBookRight;
        EXPECT_EQ(folivo::FileKindOf(book.bookFileName), expected) << book.bookFileName;
    }
    EXPECT_EQ(folivo::FileKindOf(GroupFileName()), folivo::TFileKind::fkGroup);
}

TEST(BookPlanTest, ImagesAlternateJpegAndPngUnderDistinctNames) {
    for (const BookPlan& book : DemoBooks()) {
        const std::vector<PlannedImage> images = PlanImages(book);
        std::set<std::string> names;
        for (std::size_t i = 0; i < images.size(); ++i) {
            // Name and format both follow from the image's position in the book: position 0 must
            // be JPG with .jpg, position 1 PNG with .png.
            const std::string name = ImageFileName(images[i], i);
            EXPECT_EQ(std::string(ImageFormat(i)), i % 2 == 0 ? "JPG" : "PNG");
            EXPECT_TRUE(name.ends_with(i % 2 == 0 ? ".jpg" : ".png")) << name;
            names.insert(name);
        }
        // The set drops repeats, so two images sharing a name, of which one would overwrite the
        // other on disk, leave it smaller than the list.
        EXPECT_EQ(names.size(), images.size()) << book.bookFileName;
    }
}

}  // namespace
}  // namespace demo_library
