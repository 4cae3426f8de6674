// Pages of pictures stored turned or mirrored (EXIF orientation) placed by
// book rows: a row Zelkit writes today gives the upright size and shows the
// picture upright; a row of a book made before pages were turned upright
// gives the stored size of a picture on its side and still shows, whole and
// cut at Left as before, the picture as its file stores it.
#include <gtest/gtest.h>
#include <zlib.h>

#include "TempTree.h"
#include "TestImages.h"
#include "ViewerFixture.h"
#include "spi_orientation.h"

namespace folivo {
namespace {

constexpr int kStoredWidth = 12, kStoredHeight = 8;

uint32_t Pattern(int x, int y) { return static_cast<uint32_t>(x * 19 + 7) << 16 | static_cast<uint32_t>(y * 29 + 3) << 8 | 0x40; }

std::string ExifWithOrientation(unsigned orientation) {
    std::string tiff("II\x2A\0\x08\0\0\0\x01\0", 10);
    tiff += std::string("\x12\x01\x03\0\x01\0\0\0", 8) + char(orientation) + std::string("\0\0\0\0\0\0\0", 7);
    return tiff;
}

// The PNG with an eXIf chunk after its IHDR.
std::string PngWithOrientation(unsigned orientation) {
    std::string png = testing::MakePng(kStoredWidth, kStoredHeight, Pattern);
    const std::string tiff = ExifWithOrientation(orientation);
    const std::string typed = "eXIf" + tiff;
    std::string chunk;
    for (int shift = 24; shift >= 0; shift -= 8) chunk += char(tiff.size() >> shift);
    chunk += typed;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    for (int shift = 24; shift >= 0; shift -= 8) chunk += char(crc >> shift);
    return png.insert(33, chunk);
}

class OldRows : public testing::PagesOnScreen, public ::testing::WithParamInterface<int> {
protected:
    OldRows() {
        EXPECT_GT(host.plugIns.LoadPlugIns("P:\\*.spi"), 0);
        tree.File("turned.png", PngWithOrientation(static_cast<unsigned>(GetParam())));
    }

    // Whether page slot p shows the stored pixel at each of its pixels
    // from column `from` on, where `stored` says which that is.
    void ExpectShows(int p, int width, int height, int from, auto stored) {
        for (int y = 0; y < height; ++y)
            for (int x = from; x < width; ++x) {
                const auto [sx, sy] = stored(x, y);
                ASSERT_EQ(screen.PageSurface[p]->AtLogical(x, y), 0xFF000000u | Pattern(sx, sy))
                    << "orientation " << GetParam() << " at " << x << "," << y;
            }
    }
};

TEST_P(OldRows, ARowOfTheUprightSizeShowsThePictureUpright) {
    const int orientation = GetParam();
    const bool onItsSide = spi_orientation_swaps_sides(orientation);
    const int width = onItsSide ? kStoredHeight : kStoredWidth, height = onItsSide ? kStoredWidth : kStoredHeight;
    ASSERT_EQ(screen.LoadPage(0, "d:\\turned.png", 0, 0, width, height), TPageLoad::Loaded);
    ExpectShows(0, width, height, 0, [&](int x, int y) {
        std::uint32_t sx = 0, sy = 0;
        spi_orientation_stored_place(orientation, x, y, kStoredWidth, kStoredHeight, &sx, &sy);
        return std::pair{static_cast<int>(sx), static_cast<int>(sy)};
    });
}

// Turned half round or mirrored, a picture's stored size is its upright
// size: only a picture on its side has rows of another size.
using OldRowsOnTheirSide = OldRows;

TEST_P(OldRowsOnTheirSide, ARowOfTheStoredSizeShowsThePictureAsStored) {
    const auto asStored = [](int x, int y) { return std::pair{x, y}; };
    ASSERT_EQ(screen.LoadPage(0, "d:\\turned.png", 0, 0, kStoredWidth, kStoredHeight), TPageLoad::Loaded);
    ExpectShows(0, kStoredWidth, kStoredHeight, 0, asStored);
    // The right half of a spread cut at Left.
    ASSERT_EQ(screen.LoadPage(1, "d:\\turned.png", kStoredWidth / 2, 0, kStoredWidth, kStoredHeight),
              TPageLoad::Loaded);
    ExpectShows(1, kStoredWidth, kStoredHeight, kStoredWidth / 2, asStored);
}

TEST_P(OldRowsOnTheirSide, AShrunkPictureIsLaidBackAsStored) {
    PagePicture picture = DecodePagePicture("d:\\turned.png", host.plugIns, 0.5, 0.5);
    ASSERT_EQ(picture.outcome, PictureLoad::Decoded);
    ASSERT_EQ(screen.LoadPage(0, "d:\\turned.png", 0, 0, kStoredWidth, kStoredHeight, std::move(picture)),
              TPageLoad::Loaded);
    EXPECT_EQ(screen.PageSurface[0]->Width(), kStoredWidth + 1);
    EXPECT_EQ(screen.PageSurface[0]->StoredWidth(), kStoredWidth / 2);
    EXPECT_EQ(screen.PageSurface[0]->StoredHeight(), kStoredHeight / 2);
}

INSTANTIATE_TEST_SUITE_P(AllEightOrientations, OldRows, ::testing::Range(1, 9));
INSTANTIATE_TEST_SUITE_P(FiveToEight, OldRowsOnTheirSide, ::testing::Range(5, 9));

}  // namespace
}  // namespace folivo
