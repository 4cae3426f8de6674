// A JPEG page in Adobe RGB with its profile embedded is shown in sRGB,
// whole and shrunk; a page without a profile keeps its stored colours.

#include <gtest/gtest.h>

#include "TempTree.h"
#include "TestImages.h"
#include "colour_profiles.h"
#include "core/image/PictureFile.h"
#include "core/plugin/SusiePlugIn.h"

namespace folivo {
namespace {

// The DriveETree base provides Put, whose result is the path handed to the loaders. The tests
// derive from this class, so protected inheritance is enough for them to call it.
class ColourProfileTest : public ::testing::Test, protected testing::DriveETree {
protected:
    TSusiePlugIn plugIns;
};

// One pixel at the centre stands for the whole page, which works because the test pages are one
// flat colour. Each channel may be off by 4, as JPEG compression is lossy.
void ExpectColour(const TBitmap& bitmap, StoredAndShown want) {
    ASSERT_FALSE(bitmap.Empty());
    const std::uint32_t got = bitmap.Pixel(bitmap.Width() / 2, bitmap.Height() / 2);
    EXPECT_NEAR(static_cast<int>(got >> 16 & 0xFF), want.r, 4) << std::hex << got;
    EXPECT_NEAR(static_cast<int>(got >> 8 & 0xFF), want.g, 4) << std::hex << got;
    EXPECT_NEAR(static_cast<int>(got & 0xFF), want.b, 4) << std::hex << got;
}

TEST_F(ColourProfileTest, AdobeRgbPagesAreShownInSrgbWholeAndShrunk) {
    const std::string plain = testing::MakeJpeg(64, 48, [](int, int) { return 0x5A9FDAu; });  // (90, 159, 218)
    const std::string tagged = Put("adobe.jpg", WithIccSegments(plain, AdobeRgbProfile()));
    TBitmap whole, shrunk;
    ASSERT_EQ(LoadPictureFile(tagged, plugIns, whole).outcome, PictureLoad::Decoded);
    ExpectColour(whole, kSrgbShown);
    // A quarter of 64 pixels is the 16 expected below.
    ASSERT_EQ(LoadShrunkPictureFile(tagged, plugIns, shrunk, 0.25, 0.25).outcome, PictureLoad::Decoded);
    EXPECT_EQ(shrunk.Width(), 16);
    ExpectColour(shrunk, kSrgbShown);

    // The same JPEG data without a profile keeps its stored colour, so the change seen above comes
    // from the profile alone.
    TBitmap untagged;
    ASSERT_EQ(LoadPictureFile(Put("plain.jpg", plain), plugIns, untagged).outcome, PictureLoad::Decoded);
    ExpectColour(untagged, kAdobeStored);
    // A broken profile does not fail the load: the page is decoded as if it had none.
    TBitmap refused;
    ASSERT_EQ(LoadPictureFile(Put("broken.jpg", WithIccSegments(plain, BrokenProfile())), plugIns, refused).outcome,
              PictureLoad::Decoded);
    ExpectColour(refused, kAdobeStored);
}

}  // namespace
}  // namespace folivo
