// Small files that declare huge pictures, straight through each plug-in:
// refused as broken before the picture is allocated (each decode runs with
// little room to allocate in), or, for a GIF whose screen dwarfs its one
// frame, the frame alone.

#include <gtest/gtest.h>

#include "AddressSpaceBound.h"
#include "HostilePictures.h"
#include "encoders.h"
#include "plugin_paths.h"

namespace {

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(HostilePicture, FilesTooShortForThePictureTheyDeclareAreBroken) {
    using namespace folivo::testing;
    const struct {
        const char* what;
        const SpiPlugin& plugin;
        std::string file;
    } cases[] = {
        {"GIF frame of 16384 x 16384 with one pixel of data", gifPlugin(), GifHugeFrame(16384)},
        {"interlaced PNG of 16384 x 16384", pngPlugin(), PngHeaderWithTinyData(16384, 16384, true)},
        {"PNG of 16384 x 16384", pngPlugin(), PngHeaderWithTinyData(16384, 16384, false)},
        {"PNG of 3000 x 3000", pngPlugin(), PngHeaderWithTinyData(3000, 3000, true)},
        {"JPEG claiming 16384 x 16384", jpegPlugin(), JpegClaiming(16384, 16384)},
        {"JPEG claiming 3000 x 3000", jpegPlugin(), JpegClaiming(3000, 3000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(folivo::testing::RunsWithin(64u << 20, [&] {
            Picture picture = c.plugin.decode(bytesOf(c.file));
            return picture.code == SPI_BROKEN_DATA && picture.outputsUntouched;
        }));
    }
}

TEST(HostilePicture, AGifScreenFarLargerThanItsFrameGivesTheFrame) {
    for (int side : {16384, 30000, 65535}) {
        SCOPED_TRACE(side);
        EXPECT_TRUE(folivo::testing::RunsWithin(64u << 20, [&] {
            Picture picture = gifPlugin().decode(bytesOf(folivo::testing::GifHugeScreen(side)));
            return picture.code == SPI_OK && picture.header().width == 1 && picture.header().height == -1;
        }));
        RgbImage image = toRgbImage(gifPlugin().decode(bytesOf(folivo::testing::GifHugeScreen(side))));
        EXPECT_EQ(image.at(0, 0), (Rgb{0, 0, 0}));
    }
}

// A screen that is not much larger than its first frame is still the canvas.
TEST(HostilePicture, AGifScreenAFewTimesItsFrameStaysTheCanvas) {
    const std::vector<Rgb> colours = {{0, 0, 0}, {255, 0, 0}};
    GifFrame frame{0, 0, 1500, 1500, false, Bytes(1500 * 1500, 1), {}};
    RgbImage image = toRgbImage(gifPlugin().decode(encodeGif(2900, 2900, colours, {frame})));
    EXPECT_EQ(image.width, 2900);
    EXPECT_EQ(image.height, 2900);
    EXPECT_EQ(image.at(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(image.at(2899, 2899), (Rgb{255, 255, 255}));
}

}  // namespace
