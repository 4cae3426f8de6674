// The plug-ins turn a picture upright by the EXIF orientation it carries:
// a PNG's eXIf chunk, a WebP file's EXIF chunk, a JPEG's APP1 segment.
#include "TestImages.h"
#include "encoders.h"
#include "orientation_cases.h"
#include "plugin_paths.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

namespace {

// Puts an EXIF block into a PNG, a WebP and a JPEG file, decodes each through its plug-in and
// looks for two marked corners where kOrientationCases says they land. Red marks the stored top
// left and green the top right; the places of these two tell all eight orientations apart. Unequal
// sides make a quarter turn show in the size as well. A Carrier ties a format's plug-in to the
// function that builds its file.
constexpr int kWidth = 5, kHeight = 3;
const Rgb kTopLeft{250, 0, 0}, kTopRight{0, 250, 0};

std::vector<Rgba> markedCorners() {
    // Opaque grey, so nothing is blended with a background and the two corners stand out.
    std::vector<Rgba> pixels(kWidth * kHeight, Rgba{128, 128, 128, 255});
    pixels[0] = {kTopLeft.r, kTopLeft.g, kTopLeft.b, 255};
    pixels[kWidth - 1] = {kTopRight.r, kTopRight.g, kTopRight.b, 255};
    return pixels;
}

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The PNG with an eXIf chunk before its pixel data.
Bytes pngWithExif(const std::string& tiff) {
    Bytes png = encodePngRgba(kWidth, kHeight, markedCorners());
    Bytes chunk;
    // The length comes first, high byte first, and counts the data alone: a block of 38 bytes
    // gives 00 00 00 26.
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(uint8_t(tiff.size() >> shift));
    const std::string typed = "eXIf" + tiff;
    chunk.insert(chunk.end(), typed.begin(), typed.end());
    // A PNG chunk's CRC covers type and data but not the length, hence the joined string.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()));
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(uint8_t(crc >> shift));
    // 8 bytes of signature plus 25 of IHDR: length 4, type 4, data 13, CRC 4.
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());  // after the signature and IHDR
    return png;
}

Bytes webpWithExif(const std::string& tiff) {
    return webpWithChunk(encodeWebpLossless(kWidth, kHeight, markedCorners()), "EXIF", tiff);
}

struct Carrier {
    const char* name;
    // A function rather than a reference: building the global table below then opens no plug-in;
    // that waits for a test to call it.
    std::function<const SpiPlugin&()> plugin;
    std::function<Bytes(const std::string& tiff)> make;
    int width, height;  // stored
    int tolerance;
};

// JPEG: quadrants as wide as its colour blocks, so the corners keep their
// colours through the compression.
Bytes jpegWithExif(const std::string& tiff) {
    return bytesOf(WithExifSegment(folivo::testing::MakeJpeg(64, 32,
                                                            [](int x, int y) -> std::uint32_t {
                                                                if (y >= 16) return 0x808080;
                                                                // 0xFA is 250, the same red and green as kTopLeft
                                                                // and kTopRight, so one expectation serves all
                                                                // carriers.
                                                                return x < 32 ? 0xFA0000 : 0x00FA00;
                                                            }),
                                   tiff));
}

const Carrier kCarriers[] = {
    {"png", pngPlugin, pngWithExif, kWidth, kHeight, 0},
    {"webp", webpPlugin, webpWithExif, kWidth, kHeight, 0},
    {"jpeg", jpegPlugin, jpegWithExif, 64, 32, 12},
};

void expectNear(Rgb got, Rgb want, int tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what << ": " << got;
    EXPECT_NEAR(got.g, want.g, tolerance) << what << ": " << got;
    EXPECT_NEAR(got.b, want.b, tolerance) << what << ": " << got;
}

TEST(ExifOrientation, EveryOrientationInEveryCarrier) {
    for (const Carrier& carrier : kCarriers) {
        for (const OrientationCase& c : kOrientationCases) {
            SCOPED_TRACE(::testing::Message() << carrier.name << ", orientation " << c.orientation);
            // Odd orientations are written big-endian and even ones little-endian, which covers
            // both byte orders without a second round.
            const RgbImage image = toRgbImage(carrier.plugin().decode(carrier.make(ExifBlock(c.orientation, c.orientation % 2))));
            ASSERT_EQ(image.width, c.onItsSide ? carrier.height : carrier.width);
            ASSERT_EQ(image.height, c.onItsSide ? carrier.width : carrier.height);
            // The table takes the stored size, not the upright one. For orientation 6 and 5 x 3,
            // the top left goes to (2, 0) and the top right to (2, 4).
            const Place tl = c.topLeft(carrier.width, carrier.height), tr = c.topRight(carrier.width, carrier.height);
            expectNear(image.at(tl.x, tl.y), kTopLeft, carrier.tolerance, "top left");
            expectNear(image.at(tr.x, tr.y), kTopRight, carrier.tolerance, "top right");
        }
    }
}

TEST(ExifOrientation, BrokenOrOutOfRangeTagsLeaveThePictureAsStored) {
    // 21 bytes end inside the first directory entry (8 of header, 2 of count, 11 of 12), so the
    // orientation entry is never reached although two entries are announced.
    const std::string cut = ExifBlock(6, true).substr(0, 21);
    for (const Carrier& carrier : kCarriers) {
        for (const std::string& tiff : {ExifBlock(0, true), ExifBlock(9, false), ExifBlock(0xFFFF, true), cut,
                                        std::string("garbage")}) {
            SCOPED_TRACE(carrier.name);
            const RgbImage image = toRgbImage(carrier.plugin().decode(carrier.make(tiff)));
            // Width and one corner suffice: orientations 5 to 8 would change the width, and 2 to 4
            // would move the red corner away.
            ASSERT_EQ(image.width, carrier.width);
            expectNear(image.at(0, 0), kTopLeft, carrier.tolerance, "top left");
        }
    }
}

}  // namespace
