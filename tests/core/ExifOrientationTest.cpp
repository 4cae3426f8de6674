// A JPEG page stored on its side or mirrored, with an EXIF orientation, is
// decoded upright before anything is cut or shrunk from it, and the size
// read from its header is the upright one.

#include <gtest/gtest.h>

#include "TempTree.h"
#include "TestImages.h"
#include "core/image/PictureFile.h"
#include "core/image/PictureSize.h"
#include "core/plugin/SusiePlugIn.h"
#include "orientation_cases.h"

namespace folivo {
namespace {

using testing::ScopedDriveMap;
using testing::TempTree;

// Quadrants of flat colour, as wide as the JPEG's colour blocks, so each
// corner keeps its colour through the compression.
constexpr int kWidth = 64, kHeight = 32;
// Any two of these differ by at least 112 in some channel, far beyond the tolerance of 12 in
// ExpectNear, so a wrong corner cannot pass for the right one.
constexpr std::uint32_t kTopLeft = 0xE01010, kTopRight = 0x10E010, kBottomLeft = 0x1010E0, kBottomRight = 0x808080;

std::uint32_t Quadrant(int x, int y) {
    if (y < kHeight / 2) return x < kWidth / 2 ? kTopLeft : kTopRight;
    return x < kWidth / 2 ? kBottomLeft : kBottomRight;
}

// Channels are compared one at a time, because a small error in red would be a huge difference
// between the packed numbers.
void ExpectNear(std::uint32_t got, std::uint32_t want, const char* what) {
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(static_cast<int>(got >> shift & 0xFF), static_cast<int>(want >> shift & 0xFF), 12)
            << what << std::hex << ": got " << got << ", want " << want;
}

class ExifOrientationTest : public ::testing::Test, protected testing::DriveETree {
protected:
    TSusiePlugIn plugIns;
};

TEST_F(ExifOrientationTest, PagesComeUprightWholeAndShrunk) {
    const std::string plain = testing::MakeJpeg(kWidth, kHeight, Quadrant);
    for (const OrientationCase& c : kOrientationCases) {
        // EXIF data may be stored in either byte order, marked MM for big-endian and II for
        // little-endian.
        for (bool bigEndian : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "orientation " << c.orientation << (bigEndian ? " MM" : " II"));
            const std::string path = Put("turned.jpg", WithExifSegment(plain, ExifBlock(c.orientation, bigEndian)));
            // A page on its side swaps its measures: stored as 64x32, it must come out as 32x64.
            const int uprightWidth = c.onItsSide ? kHeight : kWidth, uprightHeight = c.onItsSide ? kWidth : kHeight;

            TBitmap whole;
            const PictureLoad load = LoadPictureFile(path, plugIns, whole);
            ASSERT_EQ(load.outcome, PictureLoad::Decoded) << load.reason;
            ASSERT_EQ(whole.Width(), uprightWidth);
            ASSERT_EQ(whole.Height(), uprightHeight);
            // These are the places in the upright picture where the stored top corners land,
            // worked out from the stored size. Two corners are needed: a mirroring across a
            // diagonal leaves one corner where it was, and only the second shows it.
            const Place tl = c.topLeft(kWidth, kHeight), tr = c.topRight(kWidth, kHeight);
            ExpectNear(whole.Pixel(tl.x, tl.y), kTopLeft, "top left");
            ExpectNear(whole.Pixel(tr.x, tr.y), kTopRight, "top right");

            // Half the upright width, a quarter of its height.
            TBitmap shrunk;
            // The two factors differ so that using them on the stored axes would show. An upright
            // 32x64 page must shrink to 16x16; scaling the stored 64x32 first and then turning it
            // would give 8x32.
            const PictureLoad small = LoadShrunkPictureFile(path, plugIns, shrunk, 0.5, 0.25);
            ASSERT_EQ(small.outcome, PictureLoad::Decoded) << small.reason;
            EXPECT_EQ(small.fullWidth, uprightWidth);
            EXPECT_EQ(small.fullHeight, uprightHeight);
            ASSERT_EQ(shrunk.Width(), uprightWidth / 2);
            ASSERT_EQ(shrunk.Height(), uprightHeight / 4);
            const Place stl = c.topLeft(kWidth, kHeight);
            // The place is scaled like the picture, with whole-number division: x = 63 of 64 falls
            // on 31, the last column of 32.
            ExpectNear(shrunk.Pixel(stl.x / 2, stl.y / 4), kTopLeft, "shrunk top left");

            // The size is read without the plug-ins and must agree with the decoded page, turned
            // sides included.
            const Result<TPictureSize> size = ReadPictureSize(path);
            ASSERT_TRUE(size) << size.error().message;
            EXPECT_EQ(*size, (TPictureSize{uprightWidth, uprightHeight}));
        }
    }
}

TEST_F(ExifOrientationTest, OrientationsOutOfRangeLeaveThePageAsStored) {
    const std::string plain = testing::MakeJpeg(kWidth, kHeight, Quadrant);
    // Valid orientations run from 1 to 8, so 0 and 9 lie just outside and 0xFFFF is the largest
    // 16-bit value.
    for (unsigned value : {0u, 9u, 0xFFFFu}) {
        SCOPED_TRACE(value);
        const std::string path = Put("odd.jpg", WithExifSegment(plain, ExifBlock(value, true)));
        TBitmap whole;
        ASSERT_EQ(LoadPictureFile(path, plugIns, whole).outcome, PictureLoad::Decoded);
        ASSERT_EQ(whole.Width(), kWidth);
        // The stored top left colour is still at the origin, so the page was neither turned nor
        // mirrored.
        ExpectNear(whole.Pixel(0, 0), kTopLeft, "top left");
        EXPECT_EQ(*ReadPictureSize(path), (TPictureSize{kWidth, kHeight}));
    }
    // An EXIF block cut inside its directory.
    const std::string cut = ExifBlock(6, false).substr(0, 20);
    TBitmap whole;
    ASSERT_EQ(LoadPictureFile(Put("cut.jpg", WithExifSegment(plain, cut)), plugIns, whole).outcome,
              PictureLoad::Decoded);
    // Orientation 6 turns a page on its side, so a width of 64 and not 32 shows that the damaged
    // block was ignored while the page still loaded.
    EXPECT_EQ(whole.Width(), kWidth);
}

}  // namespace
}  // namespace folivo
