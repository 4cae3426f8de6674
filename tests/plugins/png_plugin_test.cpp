// The PNG plug-in against PngSuite and against files made here.
#include "alpha_cases.h"
#include "encoders.h"
#include "plugin_paths.h"
#include "testdata.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>

namespace {

const fs::path kSuite = testdataPath("pngsuite");

bool isCorruptSuiteFile(const fs::path& file) { return file.filename().string()[0] == 'x'; }

// Width and height straight from the IHDR chunk, which always follows the
// 8-byte signature.
std::pair<int, int> ihdrSize(const Bytes& file) {
    auto read32 = [&](size_t at) {
        return int(uint32_t(file.at(at)) << 24 | uint32_t(file.at(at + 1)) << 16 | uint32_t(file.at(at + 2)) << 8 |
                   uint32_t(file.at(at + 3)));
    };
    return {read32(16), read32(20)};
}

RgbImage decodeSuiteFile(const std::string& name) { return toRgbImage(pngPlugin().decode(readFile(kSuite / name))); }

TEST(PngSuite, EveryValidFileDecodesToItsHeaderSize) {
    SKIP_IF_CORPUS_ABSENT(kSuite);
    int decoded = 0;
    for (const fs::path& path : filesWithExtension(kSuite, ".png")) {
        if (isCorruptSuiteFile(path)) continue;
        SCOPED_TRACE(path.filename().string());
        Bytes file = readFile(path);
        EXPECT_TRUE(pngPlugin().isSupported(file));
        RgbImage image = toRgbImage(pngPlugin().decode(file));
        auto [width, height] = ihdrSize(file);
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        ++decoded;
    }
    EXPECT_GT(decoded, 0) << "no PNG files in " << kSuite;
}

TEST(PngSuite, EveryCorruptFileIsRefusedCleanly) {
    SKIP_IF_CORPUS_ABSENT(kSuite);
    int refused = 0;
    for (const fs::path& path : filesWithExtension(kSuite, ".png")) {
        if (!isCorruptSuiteFile(path)) continue;
        SCOPED_TRACE(path.filename().string());
        Picture picture = pngPlugin().decode(readFile(path));
        EXPECT_TRUE(picture.code == SPI_BROKEN_DATA || picture.code == SPI_UNKNOWN_FORMAT) << "code " << picture.code;
        EXPECT_TRUE(picture.outputsUntouched);
        ++refused;
    }
    EXPECT_GT(refused, 0) << "no x*.png files in " << kSuite;
}

TEST(PngSuite, DamagedSignaturesAreNotClaimed) {
    SKIP_IF_CORPUS_ABSENT(kSuite);
    for (const char* name :
         {"xs1n0g01.png", "xs2n0g01.png", "xs4n0g01.png", "xs7n0g01.png", "xcrn0g04.png", "xlfn0g04.png"}) {
        SCOPED_TRACE(name);
        Bytes file = readFile(kSuite / name);
        ASSERT_FALSE(file.empty());
        EXPECT_FALSE(pngPlugin().isSupported(file));
        EXPECT_EQ(pngPlugin().decode(file).code, SPI_UNKNOWN_FORMAT);
    }
}

// PngSuite stores each basic image twice, plain (basn*) and Adam7-interlaced
// (basi*): both must give the same pixels.
TEST(PngSuite, InterlacedFilesMatchTheirPlainTwins) {
    SKIP_IF_CORPUS_ABSENT(kSuite);
    int pairs = 0;
    for (const fs::path& interlaced : filesWithExtension(kSuite, ".png")) {
        std::string name = interlaced.filename().string();
        if (name.rfind("basi", 0) != 0) continue;
        SCOPED_TRACE(name);
        std::string plain = "basn" + name.substr(4);
        EXPECT_EQ(decodeSuiteFile(name), decodeSuiteFile(plain)) << "differs from " << plain;
        ++pairs;
    }
    EXPECT_GT(pairs, 0);
}

// Expected colours were read off the files' raw samples by a separate
// decoder: low bit depths scaled to 8 bits, 16-bit samples scaled to 8 and
// rounded (v * 255 / 65535), alpha (or tRNS) composited over white with
// rounding. All but the tm3 file say gAMA 1.0, their samples are linear
// light: they are shown brought to sRGB from there (shownFromLinear).
struct ReferencePixel {
    const char* file;
    int x, y;
    Rgb expected;
    bool linear = true;
};

// The sRGB value of a linear-light sample, by the sRGB curve.
uint8_t srgbFromLinear(uint8_t sample) {
    const double light = sample / 255.0;
    const double encoded = light <= 0.0031308 ? 12.92 * light : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
    return uint8_t(std::lround(encoded * 255));
}

const ReferencePixel kReferencePixels[] = {
    {"basn0g01.png", 0, 0, {255, 255, 255}},  // 1-bit gray
    {"basn0g01.png", 31, 0, {0, 0, 0}},
    {"basn0g02.png", 9, 3, {170, 170, 170}},   // 2-bit gray
    {"basn0g04.png", 20, 7, {102, 102, 102}},  // 4-bit gray
    {"basn0g16.png", 13, 21, {158, 158, 158}},  // 40704: 158.4, not the high byte 159
    {"basn2c08.png", 5, 17, {218, 255, 255}},
    {"basn2c08.png", 20, 3, {255, 255, 139}},
    {"basn2c16.png", 7, 25, {197, 49, 8}},
    {"basn3p01.png", 3, 3, {238, 255, 34}},  // 1-bit palette
    {"basn3p08.png", 17, 9, {0, 153, 0}},
    {"basn4a08.png", 5, 5, {248, 248, 248}},  // gray 213, alpha 41
    {"basn4a08.png", 12, 30, {160, 160, 160}},
    {"basn6a08.png", 20, 10, {214, 255, 95}},  // RGB (192, 255, 6), alpha 164
    {"basn6a16.png", 9, 2, {246, 255, 222}},
    {"basn6a16.png", 30, 30, {239, 239, 255}},
    {"tbwn0g16.png", 8, 8, {68, 68, 68}},  // 16-bit gray with tRNS
    {"tbgn2c16.png", 8, 8, {183, 19, 19}},
    {"tm3n3p02.png", 0, 0, {255, 255, 255}, false},   // palette blue with alpha 0
    {"tm3n3p02.png", 16, 2, {170, 170, 255}, false},  // palette blue with alpha 85
};

TEST(PngSuite, ReferencePixelsComeOutRight) {
    SKIP_IF_CORPUS_ABSENT(kSuite);
    for (const ReferencePixel& ref : kReferencePixels) {
        SCOPED_TRACE(::testing::Message() << ref.file << " (" << ref.x << ", " << ref.y << ")");
        RgbImage image = decodeSuiteFile(ref.file);
        ASSERT_GT(image.width, ref.x);
        ASSERT_GT(image.height, ref.y);
        const Rgb want = ref.linear ? Rgb{srgbFromLinear(ref.expected.r), srgbFromLinear(ref.expected.g),
                                          srgbFromLinear(ref.expected.b)}
                                    : ref.expected;
        const Rgb got = image.at(ref.x, ref.y);
        // lcms2's 8-bit transforms interpolate: within one step.
        EXPECT_NEAR(got.r, want.r, 1) << got;
        EXPECT_NEAR(got.g, want.g, 1) << got;
        EXPECT_NEAR(got.b, want.b, 1) << got;
    }
}

TEST(PngDecoder, CompositesAlphaOntoWhite) {
    std::vector<Rgba> pixels = alphaCaseInputs();
    expectAlphaCasesFlattened(toRgbImage(pngPlugin().decode(encodePngRgba(int(pixels.size()), 1, pixels))));
}

TEST(PngDecoder, CompositesGreyWithAlphaOntoWhiteAsColourWithAlpha) {
    std::vector<Rgba> pixels = alphaCaseInputs();
    Bytes greyAlpha;
    for (Rgba& p : pixels) {
        p.g = p.b = p.r;
        greyAlpha.push_back(p.r);
        greyAlpha.push_back(p.a);
    }
    const RgbImage grey = toRgbImage(pngPlugin().decode(encodePngGrayAlpha(int(pixels.size()), 1, greyAlpha)));
    const RgbImage colour = toRgbImage(pngPlugin().decode(encodePngRgba(int(pixels.size()), 1, pixels)));
    ASSERT_EQ(grey.width, int(pixels.size()));
    for (size_t i = 0; i < pixels.size(); ++i) {
        EXPECT_EQ(grey.at(int(i), 0), colour.at(int(i), 0)) << "pixel " << i;
        const uint8_t over = uint8_t((pixels[i].a * pixels[i].r + (255 - pixels[i].a) * 255 + 127) / 255);
        EXPECT_EQ(grey.at(int(i), 0), (Rgb{over, over, over})) << "pixel " << i;
    }
}

TEST(PngDecoder, ScalesSixteenBitSamplesRounded) {
    // v * 255 / 65535: 0x12FF is 18.92, 0x44F0 68.67, 0x9F00 158.38; their
    // high bytes would be 18, 68 and 159.
    const RgbImage image = toRgbImage(pngPlugin().decode(encodePngRgb16(1, 1, {0x12FF, 0x44F0, 0x9F00})));
    ASSERT_EQ(image.width, 1);
    EXPECT_EQ(image.at(0, 0), (Rgb{19, 69, 158}));
}

TEST(PngDecoder, KeepsRowsInOrderWithPaddedStride) {
    // Width 5 makes 15-byte rows, padded to 16 in the DIB.
    std::vector<Rgba> pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) pixels.push_back({uint8_t(x * 50), uint8_t(y * 60), uint8_t(x + y), 255});
    RgbImage image = toRgbImage(pngPlugin().decode(encodePngRgba(5, 4, pixels)));
    ASSERT_EQ(image.width, 5);
    ASSERT_EQ(image.height, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(image.at(x, y), (Rgb{uint8_t(x * 50), uint8_t(y * 60), uint8_t(x + y)}))
                << "(" << x << ", " << y << ")";
}

TEST(PngDecoder, RefusesTruncatedFiles) {
    std::vector<Rgba> pixels;
    for (int i = 0; i < 16 * 16; ++i) pixels.push_back({uint8_t(i * 7), uint8_t(i * 13), uint8_t(i * 29), uint8_t(i)});
    Bytes file = encodePngRgba(16, 16, pixels);
    const size_t iend = 12;
    struct Cut {
        const char* what;
        size_t keep;
        int32_t code;
    } cuts[] = {
        {"signature only", 8, SPI_BROKEN_DATA},
        {"inside IHDR", 20, SPI_BROKEN_DATA},
        {"header chunks only", 33, SPI_BROKEN_DATA},
        {"half the image data", file.size() / 2, SPI_BROKEN_DATA},
        {"last image byte missing", file.size() - iend - 5, SPI_BROKEN_DATA},
        // Every row is there; a missing end chunk is no reason to refuse.
        {"without IEND", file.size() - iend, SPI_OK},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.what);
        Picture picture = pngPlugin().decode(Bytes(file.begin(), file.begin() + cut.keep));
        EXPECT_EQ(picture.code, cut.code);
        if (cut.code != SPI_OK) {
            EXPECT_TRUE(picture.outputsUntouched);
        }
    }
}

TEST(PngDecoder, AnAncillaryChunkClaimingGigabytesIsRefusedWithoutTakingThem) {
    std::vector<Rgba> pixels(16 * 16, Rgba{10, 20, 30, 255});
    const Bytes good = encodePngRgba(16, 16, pixels);
    // Chunks libpng would read whole into a buffer of their claimed length;
    // the pictures use none of them.
    for (const char* type : {"iTXt", "tEXt", "zTXt", "sPLT", "eXIf", "pCAL", "sCAL", "iCCP"}) {
        SCOPED_TRACE(type);
        // Right after IHDR: a chunk whose length says 2 GB, then a few bytes
        // of it and nothing more.
        Bytes chunk = {0x79, 0xFF, 0x00, 0x39};
        chunk.insert(chunk.end(), type, type + 4);
        for (char c : std::string("Author\0\0\0", 9)) chunk.push_back(uint8_t(c));
        Bytes file = good;
        file.insert(file.begin() + 33, chunk.begin(), chunk.end());
        struct rusage before {};
        getrusage(RUSAGE_SELF, &before);
        Picture picture = pngPlugin().decode(file);
        struct rusage after {};
        getrusage(RUSAGE_SELF, &after);
        EXPECT_EQ(picture.code, SPI_BROKEN_DATA);
        EXPECT_TRUE(picture.outputsUntouched);
        // Peak resident memory, in KiB: under the address sanitizer a 2 GB
        // buffer taken for the chunk shows here.
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024);
    }
}

TEST(PngDecoder, RefusesPicturesOverTheSizeCaps) {
    struct Size {
        uint32_t width, height;
    } tooLarge[] = {{SPI_MAX_SIDE + 1, 1}, {1, SPI_MAX_SIDE + 1}, {SPI_MAX_SIDE, SPI_MAX_PIXELS / SPI_MAX_SIDE + 1}};
    for (const Size& size : tooLarge) {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
        Picture picture = pngPlugin().decode(pngHeaderOnly(size.width, size.height));
        EXPECT_EQ(picture.code, SPI_NO_MEMORY);
        EXPECT_TRUE(picture.outputsUntouched);
    }
}

TEST(PngDecoder, AcceptsTheWidestAllowedPicture) {
    Bytes samples(SPI_MAX_SIDE);
    for (size_t x = 0; x < samples.size(); ++x) samples[x] = uint8_t(x / 128);
    RgbImage image = toRgbImage(pngPlugin().decode(encodePngGray(SPI_MAX_SIDE, 1, samples)));
    ASSERT_EQ(image.width, SPI_MAX_SIDE);
    EXPECT_EQ(image.at(SPI_MAX_SIDE - 1, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(image.at(300, 0), (Rgb{2, 2, 2}));
}

}  // namespace
