// The three files are what the viewer's loader takes: plain BMPs of the
// sizes and depths its screens are laid out for.

#include <gtest/gtest.h>

#include "CommittedImages.h"

namespace screen_images::testing {
namespace {

struct ExpectedFile {
    const char* name;
    int width;
    int height;
    int bitsPerPixel;
    std::size_t paletteSize;
};

constexpr ExpectedFile kFiles[] = {
    {"A", 228, 790, 24, 0},
    {"TITLE2", 320, 480, 4, 16},
    {"RIGHT2", 320, 480, 8, 256},
};

TEST(ScreenImageFiles, HaveTheSizeDepthAndLayoutTheViewerLoads) {
    for (const ExpectedFile& expected : kFiles) {
        SCOPED_TRACE(expected.name);
        const BmpFile& file = CommittedImage(expected.name);
        EXPECT_EQ(file.width, expected.width);
        EXPECT_EQ(file.height, expected.height);
        EXPECT_EQ(file.bitsPerPixel, expected.bitsPerPixel);
        EXPECT_EQ(file.planes, 1);
        EXPECT_EQ(file.palette.size(), expected.paletteSize);
        // The pixels follow the headers and the palette directly and fill the file.
        EXPECT_EQ(file.pixelOffset, 14u + 40u + 4u * expected.paletteSize);
        EXPECT_EQ(file.fileSizeField, file.actualSize);
        EXPECT_EQ(file.actualSize, file.pixelOffset + file.RowBytes() * static_cast<std::size_t>(file.height));
    }
}

}  // namespace
}  // namespace screen_images::testing
