// The WebP plug-in: still images lossy and lossless, first frame of an
// animation, alpha flattened onto white.
#include "alpha_cases.h"
#include "encoders.h"
#include "plugin_paths.h"
#include "testdata.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const fs::path kWuffs = testdataPath("webp/wuffs");
const fs::path kImageWebp = testdataPath("webp/image-webp");

RgbImage decode(const Bytes& file) { return toRgbImage(webpPlugin().decode(file)); }

std::vector<Rgba> filled(int count, Rgba colour) { return std::vector<Rgba>(count, colour); }

// Canvas size from the file's first chunk, read without libwebp.
std::pair<int, int> declaredSize(const Bytes& file) {
    // Little-endian, folded from the highest byte down: 40 01 gives 1, then 0x140, which is 320.
    // at() throws if the file ends too early.
    auto le = [&](size_t at, int bytes) {
        int v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = v << 8 | file.at(at + i);
        return v;
    };
    // The first 12 bytes are "RIFF", the file size and "WEBP", so the first chunk's name follows;
    // the file must hold at least these 16 bytes.
    std::string chunk(file.begin() + 12, file.begin() + 16);
    // Both sides are stored less one in 24 bits: 63 means 64.
    if (chunk == "VP8X") return {le(24, 3) + 1, le(27, 3) + 1};
    if (chunk == "VP8L") {
        // After the signature byte at 20 come width and height, each less one, in 14 bits with the
        // width lowest. For 5 x 7 the value is 6 << 14 | 4 = 98308, which splits back into 4 and
        // 6.
        uint32_t bits = uint32_t(le(21, 4));
        return {int(bits & 0x3FFF) + 1, int(bits >> 14 & 0x3FFF) + 1};
    }
    // The mask drops the upper two bits of each field, which hold a scaling hint and not part of
    // the size.
    return {le(26, 2) & 0x3FFF, le(28, 2) & 0x3FFF};  // "VP8 ": after the frame tag and start code
}

// The cases form a picture one row high, one pixel each. Lossless coding keeps colour and alpha
// exact, so a difference comes from the flattening and not from the codec.
TEST(WebpDecoder, FlattensLosslessAlphaOntoWhite) {
    std::vector<Rgba> pixels = alphaCaseInputs();
    expectAlphaCasesFlattened(toRgbImage(webpPlugin().decode(encodeWebpLossless(int(pixels.size()), 1, pixels))));
}

TEST(WebpDecoder, DecodesLosslessPixelsExactly) {
    // Each channel follows its own formula, so swapped channels or axes show up. A width of 5 also
    // makes rows of 15 bytes, which need padding in the DIB.
    std::vector<Rgba> pixels;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x) pixels.push_back({uint8_t(x * 51), uint8_t(y * 37), uint8_t(x * y), 255});
    RgbImage image = decode(encodeWebpLossless(5, 7, pixels));
    // A wrong size must end the test here, since at() does not check its indexes.
    ASSERT_EQ(image.width, 5);
    ASSERT_EQ(image.height, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(image.at(x, y), (Rgb{uint8_t(x * 51), uint8_t(y * 37), uint8_t(x * y)}))
                << "(" << x << ", " << y << ")";
}

TEST(WebpDecoder, DecodesLossyPixelsCloseToTheOriginal) {
    // Flat halves, so the lossy codec has nothing to smear but the edge.
    const int width = 32, height = 16;
    std::vector<Rgb> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(y < height / 2 ? Rgb{200, 40, 40} : Rgb{30, 60, 220});
    RgbImage image = decode(encodeWebpLossy(width, height, pixels));
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    // Two points in each half, at least three rows from the colour edge between rows 7 and 8,
    // where smearing would exceed the tolerance of 12.
    for (auto [x, y] : {std::pair{3, 1}, std::pair{28, 4}, std::pair{5, 13}, std::pair{30, 15}}) {
        Rgb want = pixels[size_t(y) * width + x], got = image.at(x, y);
        EXPECT_NEAR(got.r, want.r, 12) << "(" << x << ", " << y << ")";
        EXPECT_NEAR(got.g, want.g, 12) << "(" << x << ", " << y << ")";
        EXPECT_NEAR(got.b, want.b, 12) << "(" << x << ", " << y << ")";
    }
}

TEST(WebpDecoder, ShowsTheFirstFrameOfAnAnimation) {
    std::vector<Rgba> first = filled(12, {250, 10, 20, 255});
    // Index 5 in a picture 4 wide is (1, 1). Fully transparent, it must come out white below,
    // which shows that the frame is flattened too.
    first[5] = {0, 0, 0, 0};
    Bytes file = encodeAnimatedWebp(4, 3, {first, filled(12, {0, 0, 255, 255})});
    ASSERT_EQ(std::string(file.begin() + 12, file.begin() + 16), "VP8X");
    // Byte 20 holds the VP8X flags. Without the animation bit this would test no more than a still
    // picture.
    ASSERT_TRUE(file.at(20) & 0x02) << "the encoder did not write an animation";
    RgbImage image = decode(file);
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 3);
    EXPECT_EQ(image.at(0, 0), (Rgb{250, 10, 20}));
    EXPECT_EQ(image.at(3, 2), (Rgb{250, 10, 20}));
    EXPECT_EQ(image.at(1, 1), (Rgb{255, 255, 255}));
}

TEST(WebpDecoder, RefusesTruncatedFiles) {
    std::vector<Rgba> noise;
    // The fixed seed gives the same noise on each run. Noise hardly compresses, so half of a file
    // still ends well inside coded pixels.
    uint32_t state = 99;
    for (int i = 0; i < 64 * 64; ++i) {
        state = state * 1664525u + 1013904223u;
        noise.push_back({uint8_t(state >> 24), uint8_t(state >> 16), uint8_t(state >> 8), 255});
    }
    std::vector<Rgb> noiseRgb;
    for (const Rgba& p : noise) noiseRgb.push_back({p.r, p.g, p.b});
    struct Sample {
        const char* what;
        Bytes file;
    } samples[] = {
        {"lossless", encodeWebpLossless(64, 64, noise)},
        {"lossy", encodeWebpLossy(64, 64, noiseRgb)},
        {"animated", encodeAnimatedWebp(64, 64, {noise, filled(64 * 64, {1, 2, 3, 255})})},
    };
    for (const Sample& sample : samples) {
        // 16 bytes end right after the first chunk's name, and 30 just cover the size fields that
        // declaredSize reads. A single lost byte must be refused as well, even in the animation,
        // whose first frame lies well before the end.
        for (size_t keep : {size_t{16}, size_t{30}, sample.file.size() / 2, sample.file.size() - 1}) {
            SCOPED_TRACE(::testing::Message()
                         << sample.what << ", " << keep << " of " << sample.file.size() << " bytes");
            Picture picture = webpPlugin().decode(Bytes(sample.file.begin(), sample.file.begin() + keep));
            EXPECT_EQ(picture.code, SPI_BROKEN_DATA);
            EXPECT_TRUE(picture.outputsUntouched);
        }
    }
}

// The expected size comes from each file's own header, so files added to the folders are checked
// without a list to maintain. Animations are left to the next test.
TEST(WebpCorpus, EveryStillImageDecodesToItsDeclaredSize) {
    SKIP_IF_CORPUS_ABSENT(kWuffs);
    SKIP_IF_CORPUS_ABSENT(kImageWebp);
    int decoded = 0;
    for (const fs::path& dir : {kWuffs, kImageWebp / "regression"}) {
        for (const fs::path& path : filesWithExtension(dir, ".webp")) {
            SCOPED_TRACE(path.filename().string());
            Bytes file = readFile(path);
            EXPECT_TRUE(webpPlugin().isSupported(file));
            RgbImage image = decode(file);
            auto [width, height] = declaredSize(file);
            EXPECT_EQ(image.width, width);
            EXPECT_EQ(image.height, height);
            ++decoded;
        }
    }
    // Folders without any .webp file would otherwise pass with nothing decoded.
    EXPECT_GT(decoded, 0);
}

TEST(WebpCorpus, AnimationsDecodeTheirFirstFrame) {
    SKIP_IF_CORPUS_ABSENT(kImageWebp);
    struct Animation {
        const char* file;
        int width, height;
    } animations[] = {{"random_lossless.webp", 64, 63}, {"random_lossy.webp", 99, 87}};
    for (const Animation& animation : animations) {
        SCOPED_TRACE(animation.file);
        Bytes file = readFile(kImageWebp / "animated" / animation.file);
        RgbImage image = decode(file);
        EXPECT_EQ(image.width, animation.width);
        EXPECT_EQ(image.height, animation.height);
        // The frames are random noise: a blank canvas would mean no frame was drawn.
        int white = 0;
        for (const Rgb& p : image.pixels) white += p == Rgb{255, 255, 255};
        // Fewer than a tenth may be white: for 64 x 63 = 4032 pixels, at most 402.
        EXPECT_LT(white, int(image.pixels.size()) / 10);
    }
}

// Repeats the truncation check on corpus files, each cut to two thirds of its length.
TEST(WebpCorpus, RefusesCutCopiesOfCorpusFiles) {
    SKIP_IF_CORPUS_ABSENT(kWuffs);
    SKIP_IF_CORPUS_ABSENT(kImageWebp);
    for (const fs::path& path :
         {kWuffs / "hat.lossy.webp", kWuffs / "hat.lossless.webp", kImageWebp / "animated" / "random_lossy.webp"}) {
        SCOPED_TRACE(path.filename().string());
        Bytes file = readFile(path);
        // Catches an unreadable file, which readFile returns empty, and keeps the cut beyond the
        // headers: 101 bytes would still leave 67.
        ASSERT_GT(file.size(), 100u);
        Picture picture = webpPlugin().decode(Bytes(file.begin(), file.begin() + file.size() * 2 / 3));
        EXPECT_EQ(picture.code, SPI_BROKEN_DATA);
        EXPECT_TRUE(picture.outputsUntouched);
    }
}

}  // namespace
