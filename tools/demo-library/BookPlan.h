#pragma once
// What the demo library holds: two small books that read in opposite
// directions, and how their numbered pages fall onto image files. The
// painter and the writer both follow this plan, so the test can check the
// page order without looking at a single pixel.

#include <QColor>
#include <QString>
#include <string>
#include <vector>

namespace demo_library {

enum class ReadingDirection {
    Leftwards,   // ".folvL": a spread's earlier page stands on the right
    Rightwards,  // ".folvR": a spread's earlier page stands on the left
};

// One colour scheme a book, so the two are told apart at a glance.
struct PageColours {
    QColor paper;    // page background
    QColor ink;      // header band, frame, numerals
    QColor accent;   // rules, ornaments, the pages already read
    QColor tint;     // the disc behind the page number
    QColor pattern;  // the faint dots on the paper
};

struct BookPlan {
    std::string bookFileName;  // UTF-8; the extension says the direction
    std::string imageFolder;   // ASCII, beside the book file
    QString title;             // the line at the top of every page
    ReadingDirection direction;
    PageColours colours;
    int pageCount;
    int spreadFirstPage;  // this page and the next share one image
};

// One image of a book, in entry order.
struct PlannedImage {
    int firstPage;  // the earlier (or only) page it shows
    bool spread;    // shows firstPage and firstPage + 1
};

// The page drawn on each half of a spread, or on the whole of a single page
// (then rightHalf is 0).
struct HalfPages {
    int leftHalf;
    int rightHalf;
};

std::vector<BookPlan> DemoBooks();
std::string GroupFileName();

std::vector<PlannedImage> PlanImages(const BookPlan& book);
HalfPages PagesOnHalves(const PlannedImage& image, ReadingDirection direction);

// "page01.jpg", "page06-07.png": pages alternate between the two formats so
// the viewer meets both.
std::string ImageFileName(const PlannedImage& image, std::size_t entryIndex);
const char* ImageFormat(std::size_t entryIndex);

}  // namespace demo_library
