#include "BookPlan.h"

#include <QByteArray>
#include <cstdio>

namespace demo_library {

namespace {

constexpr int kPagesPerBook = 12;

// Where the spread goes so that its halves face each other. A right-reading
// book fills slots in entry order, so the spread must start on an even
// slot: after four single pages it shows pages 5 and 6 side by side. A
// left-reading book pairs its entries, and a spread paired with a single
// page is not split; as the last entry, left alone, it is: pages 11 and 12.
int SpreadFirstPage(ReadingDirection direction) { return direction == ReadingDirection::Leftwards ? 11 : 5; }

BookPlan SampleBook(ReadingDirection direction, const PageColours& colours) {
    const bool leftwards = direction == ReadingDirection::Leftwards;
    return {
        leftwards ? "見本 左開き.folvL" : "見本 右開き.folvR",
        leftwards ? "left-reading" : "right-reading",
        leftwards ? QStringLiteral("見本の本 (左開き)") : QStringLiteral("見本の本 (右開き)"),
        direction,
        colours,
        kPagesPerBook,
        SpreadFirstPage(direction),
    };
}

}  // namespace

std::vector<BookPlan> DemoBooks() {
    // indigo and vermilion on warm paper
    const PageColours indigo{QColor(0xFB, 0xF5, 0xEC), QColor(0x2B, 0x37, 0x66), QColor(0xC8, 0x55, 0x3D),
                             QColor(0xF1, 0xE0, 0xCF), QColor(0xEC, 0xDF, 0xD0)};
    // forest green and mustard on pale mint
    const PageColours forest{QColor(0xEF, 0xF6, 0xF1), QColor(0x1E, 0x5B, 0x48), QColor(0xD9, 0x9A, 0x1E),
                             QColor(0xD8, 0xEB, 0xDF), QColor(0xD9, 0xE9, 0xDE)};
    return {SampleBook(ReadingDirection::Leftwards, indigo), SampleBook(ReadingDirection::Rightwards, forest)};
}

std::string GroupFileName() { return "見本.gpa"; }

std::vector<PlannedImage> PlanImages(const BookPlan& book) {
    std::vector<PlannedImage> images;
    for (int page = 1; page <= book.pageCount; ++page) {
        const bool spread = page == book.spreadFirstPage && page < book.pageCount;
        images.push_back({page, spread});
        if (spread) ++page;
    }
    return images;
}

HalfPages PagesOnHalves(const PlannedImage& image, ReadingDirection direction) {
    if (!image.spread) return {image.firstPage, 0};
    const int earlier = image.firstPage;
    const int later = image.firstPage + 1;
    return direction == ReadingDirection::Leftwards ? HalfPages{later, earlier} : HalfPages{earlier, later};
}

const char* ImageFormat(std::size_t entryIndex) { return entryIndex % 2 == 0 ? "JPG" : "PNG"; }

std::string ImageFileName(const PlannedImage& image, std::size_t entryIndex) {
    const QByteArray extension = QByteArray(ImageFormat(entryIndex)).toLower();
    char name[32];
    if (image.spread)
        std::snprintf(name, sizeof name, "page%02d-%02d.%s", image.firstPage, image.firstPage + 1,
                      extension.constData());
    else
        std::snprintf(name, sizeof name, "page%02d.%s", image.firstPage, extension.constData());
    return name;
}

}  // namespace demo_library
