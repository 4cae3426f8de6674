#include <gtest/gtest.h>

#include "TempTree.h"
#include "core/image/AreaScale.h"
#include "folivo_spi.h"
#include "TestImages.h"
#include "ViewerFixture.h"

namespace folivo {
namespace {

using testing::FakeHost;
using testing::ScopedDriveMap;
using testing::TempTree;

uint32_t Pattern(int x, int y) { return static_cast<uint32_t>((x * 7) & 0xFF) << 16 | ((y * 3) & 0xFF) << 8 | 0x40; }

using Pages = testing::PagesOnScreen;

TEST_F(Pages, APageHoldsTheImagesPixelsFromItsCornerAtTheSamePlace) {
    tree.File("scan/spread.bmp", testing::MakeBmp24(1000, 700, Pattern));
    ASSERT_EQ(screen.LoadPage(3, "d:\\scan\\spread.bmp", 400, 0, 800, 600), TPageLoad::Loaded);
    const Surface& page = *screen.PageSurface[3];
    EXPECT_EQ(page.Width(), 801);
    EXPECT_EQ(page.Height(), 601);
    // The copy is `right` wide and `bottom` high from (x, y): from x = 400 it
    // reaches the surface's right edge; from y = 0 it ends above row 600,
    // which lies outside the page anyway.
    for (int y : {0, 1, 300, 599})
        for (int x : {400, 401, 650, 800})
            EXPECT_EQ(page.AtLogical(x, y), 0xFF000000u | Pattern(x, y)) << x << "," << y;
}

TEST_F(Pages, AnImageSmallerThanItsEntryFillsWhatItHas) {
    tree.File("p.bmp", testing::MakeBmp24(10, 10, Pattern));
    ASSERT_EQ(screen.LoadPage(0, "d:\\p.bmp", 0, 0, 20, 20), TPageLoad::Loaded);
    EXPECT_EQ(screen.PageSurface[0]->Width(), 21);
    EXPECT_EQ(screen.PageSurface[0]->AtLogical(9, 9), 0xFF000000u | Pattern(9, 9));
}

TEST_F(Pages, TheExtensionChoosesTheDecoderWithoutRegardToCase) {
    tree.File("a.BMP", testing::MakeBmp24(4, 4, Pattern));
    tree.File("b.Jpg", testing::MakeJpeg(16, 16, [](int, int) { return 0x2080E0u; }));
    tree.File("c.png", testing::MakePng(4, 4, Pattern));
    // JPEG bytes under ".jpeg" go to the plug-ins, where our JPEG plug-in reads them.
    tree.File("d.jpeg", testing::MakeJpeg(16, 16, [](int, int) { return 0x2080E0u; }));
    ASSERT_GT(host.plugIns.LoadPlugIns("P:\\*.spi"), 0);

    EXPECT_EQ(screen.LoadPage(0, "D:\\A.bmp", 0, 0, 3, 3), TPageLoad::Loaded);
    EXPECT_EQ(screen.PageSurface[0]->AtLogical(2, 1), 0xFF000000u | Pattern(2, 1));
    EXPECT_EQ(screen.LoadPage(1, "d:\\b.jpg", 0, 0, 15, 15), TPageLoad::Loaded);
    EXPECT_NEAR(static_cast<int>(screen.PageSurface[1]->AtLogical(8, 8) & 0xFF), 0xE0, 4);
    EXPECT_EQ(screen.LoadPage(2, "d:\\c.PNG", 0, 0, 3, 3), TPageLoad::Loaded);
    EXPECT_EQ(screen.PageSurface[2]->AtLogical(2, 2), 0xFF000000u | Pattern(2, 2));
    EXPECT_EQ(screen.LoadPage(3, "d:\\d.jpeg", 0, 0, 15, 15), TPageLoad::Loaded);
    EXPECT_NEAR(static_cast<int>(screen.PageSurface[3]->AtLogical(8, 8) & 0xFF), 0xE0, 4);
}

// A whole page from a shrunk picture takes the picture's pixels over rather
// than copying them, and each pixel drawn from it is the picture's pixel
// under that point of the page (nearest neighbour) where it is drawn as
// large or larger, or the mean of those under it where drawn smaller both
// ways: no black edge, no shift.
TEST_F(Pages, AShrunkWholePictureBecomesItsPageWithoutACopy) {
    tree.File("big.bmp", testing::MakeBmp24(300, 420, Pattern));
    for (const auto& [scaleX, scaleY] : {std::pair{0.5, 0.5}, std::pair{0.43, 0.61}, std::pair{0.213, 0.226}}) {
        PagePicture picture = DecodePagePicture("d:\\big.bmp", host.plugIns, scaleX, scaleY);
        const TBitmap shrunk = picture.pixels;
        const std::uint32_t* pixels = picture.pixels.Data();
        ASSERT_EQ(screen.LoadPage(1, "d:\\big.bmp", 0, 0, 300, 420, std::move(picture)), TPageLoad::Loaded);
        const Surface& page = *screen.PageSurface[1];
        EXPECT_EQ(page.Data(), pixels) << "the pixels were copied";
        EXPECT_EQ(page.Width(), 301);
        EXPECT_EQ(page.Height(), 421);
        for (const TRect& to : {TRect{0, 0, 320, 480}, TRect{10, 7, 139, 217}, TRect{0, 0, 64, 90}}) {
            screen.BlitPage(0, 0, 300, 420, to.Left, to.Top, to.Right, to.Bottom, 1);
            const int width = to.Right - to.Left, height = to.Bottom - to.Top;
            const bool averaged = width <= shrunk.Width() && height <= shrunk.Height() &&
                                  (width < shrunk.Width() || height < shrunk.Height());
            const TBitmap mean = averaged ? AreaDownscale(shrunk, width, height) : TBitmap();
            for (int y = to.Top; y < to.Bottom; ++y)
                for (int x = to.Left; x < to.Right; ++x) {
                    const std::uint32_t expected =
                        averaged ? mean.Pixel(x - to.Left, y - to.Top)
                                 : shrunk.Pixel((x - to.Left) * shrunk.Width() / width,
                                                (y - to.Top) * shrunk.Height() / height);
                    ASSERT_EQ(screen.BackBuffer->At(x, y), expected)
                        << scaleX << " " << x << "," << y << " into " << to.Right << "x" << to.Bottom;
                }
        }
    }
}

// A page that is only part of its picture, or a picture not shrunk, is
// copied as before: its surface holds pixels of its own.
TEST_F(Pages, APartOfAPictureIsCopiedEvenWhenNothingElseNeedsIt) {
    tree.File("big.bmp", testing::MakeBmp24(300, 420, Pattern));
    for (const TRect& entry : {TRect{150, 0, 300, 420}, TRect{0, 0, 150, 420}, TRect{0, 0, 320, 420}}) {
        PagePicture picture = DecodePagePicture("d:\\big.bmp", host.plugIns, 0.5, 0.5);
        const std::uint32_t* pixels = picture.pixels.Data();
        ASSERT_EQ(
            screen.LoadPage(0, "d:\\big.bmp", entry.Left, entry.Top, entry.Right, entry.Bottom, std::move(picture)),
            TPageLoad::Loaded);
        EXPECT_NE(screen.PageSurface[0]->Data(), pixels) << entry.Left << "," << entry.Right;
    }
    PagePicture full = DecodePagePicture("d:\\big.bmp", host.plugIns);
    const std::uint32_t* pixels = full.pixels.Data();
    ASSERT_EQ(screen.LoadPage(0, "d:\\big.bmp", 0, 0, 300, 420, std::move(full)), TPageLoad::Loaded);
    EXPECT_NE(screen.PageSurface[0]->Data(), pixels);
    EXPECT_EQ(screen.PageSurface[0]->AtLogical(299, 419), 0xFF000000u | Pattern(299, 419));
}

TEST_F(Pages, AMissingFileLeavesItsSlotEmptyAndTheNextLoads) {
    tree.File("p2.bmp", testing::MakeBmp24(4, 4, Pattern));
    screen.PageSurface[1] = std::make_unique<Surface>(1, 1);
    EXPECT_EQ(screen.LoadPage(1, "d:\\p1.bmp", 0, 0, 3, 3), TPageLoad::Missing);
    EXPECT_FALSE(screen.PageSurface[1]);
    EXPECT_EQ(screen.LoadPage(2, "d:\\p2.bmp", 0, 0, 3, 3), TPageLoad::Loaded);
    EXPECT_TRUE(screen.PageSurface[2]);
    EXPECT_EQ(screen.LoadPage(4, "q:\\unmapped.bmp", 0, 0, 3, 3), TPageLoad::Missing);
}

TEST_F(Pages, ADamagedFileIsAnErrorForTheCaller) {
    tree.File("bad.jpg", "\xFF\xD8\xFF garbage");
    tree.File("bad.bmp", "BM short");
    EXPECT_THROW(screen.LoadPage(0, "d:\\bad.jpg", 0, 0, 3, 3), TPageDecodeError);
    EXPECT_THROW(screen.LoadPage(0, "d:\\bad.bmp", 0, 0, 3, 3), TPageDecodeError);
    EXPECT_THROW(screen.LoadPage(500, "d:\\bad.bmp", 0, 0, 3, 3), std::out_of_range);
}

// The draw screen only reports the surface it cannot make: what the user
// sees is the caller's to decide.
TEST_F(Pages, APageThatCannotBeMadeIsReportedToTheCaller) {
    tree.File("p.bmp", testing::MakeBmp24(4, 4, Pattern));
    const struct { int right, bottom; } cases[] = {{-5, 3}, {3, -1}, {-1, 3}, {SPI_MAX_SIDE, 3}, {3, SPI_MAX_SIDE}};
    for (const auto& c : cases) {
        screen.PageSurface[0] = std::make_unique<Surface>(1, 1);
        EXPECT_EQ(screen.LoadPage(0, "d:\\p.bmp", 0, 0, c.right, c.bottom), TPageLoad::Impossible)
            << c.right << "x" << c.bottom;
        EXPECT_FALSE(screen.PageSurface[0]);
    }
    EXPECT_TRUE(host.machine.Dialogs().empty());
    EXPECT_EQ(host.machine.EndStatus(), std::nullopt);
}

}  // namespace
}  // namespace folivo
