// The AVIF, JPEG XL and HEIF plug-ins against each library's own
// command-line decoder: small pictures made by the formats' encoders, at
// 8, 10, 12 and 16 bits, lossless and lossy, with alpha, decoded by our
// plug-in and by the tool, whose PNG our PNG plug-in flattens onto white
// as the others do. Besides: transforms, first frames, several pictures in
// one file.
#include "cli_tools.h"
#include "encoders.h"
#include "plugin_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

constexpr int kWidth = 24, kHeight = 17;

// A gradient whose right columns fade out, so alpha is checked too.
Bytes picture8() {
    std::vector<Rgba> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels.push_back({uint8_t(x * 10), uint8_t(y * 15), uint8_t(200 - x * 5), uint8_t(x < 18 ? 255 : 255 - (x - 17) * 35)});
    return encodePngRgba(kWidth, kHeight, pixels);
}

// The same gradient at 16 bits, with values between the 8-bit steps.
Bytes picture16() {
    std::vector<uint16_t> samples;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            samples.insert(samples.end(), {uint16_t(x * 2600 + 77), uint16_t(y * 3800 + 301), uint16_t(52000 - x * 1300)});
    return encodePngRgb16(kWidth, kHeight, samples);
}

struct ToolCase {
    const char* name;
    std::function<const SpiPlugin&()> plugin;
    bool deep;             // made from the 16-bit picture
    const char* encode;    // {in} the PNG, {out} the file
    const char* extension;
    const char* reference; // {in} the file, {out} a PNG
    int tolerance = 1;     // steps a sample may differ by
};

// Deep pictures come out of the tools at 16 bits, which our PNG plug-in
// cuts to their high bytes. (djxl 0.7 asked for 8 bits writes them into a
// 16-bit PNG as they are.)
const char* const kAvifdec = "avifdec -d 8 {in} {out}";
const char* const kAvifdecDeep = "avifdec -d 16 {in} {out}";
const char* const kDjxl = "djxl {in} {out}";
const char* const kHeifConvert = "heif-convert {in} {out}";

const ToolCase kToolCases[] = {
    {"avif_lossless_8bit", avifPlugin, false, "avifenc -l {in} {out}", ".avif", kAvifdec},
    {"avif_lossy_8bit_420", avifPlugin, false, "avifenc -y 420 --min 10 --max 30 {in} {out}", ".avif", kAvifdec},
    {"avif_10bit", avifPlugin, true, "avifenc -d 10 {in} {out}", ".avif", kAvifdecDeep, 2},
    {"avif_12bit", avifPlugin, true, "avifenc -d 12 -y 444 {in} {out}", ".avif", kAvifdecDeep},
    {"avif_written_by_libheif", avifPlugin, false, "heif-enc -A -q 80 {in} -o {out}", ".avif", kAvifdec},
    {"jxl_lossless_8bit", jxlPlugin, false, "cjxl {in} {out} -d 0", ".jxl", kDjxl},
    {"jxl_lossy_8bit", jxlPlugin, false, "cjxl {in} {out} -d 1.5", ".jxl", kDjxl},
    {"jxl_lossless_16bit", jxlPlugin, true, "cjxl {in} {out} -d 0", ".jxl", kDjxl},
    {"jxl_lossy_16bit", jxlPlugin, true, "cjxl {in} {out} -d 1", ".jxl", kDjxl},
    {"heic_lossy_8bit", heifPlugin, false, "heif-enc -q 85 {in} -o {out}", ".heic", kHeifConvert},
    {"heic_lossless_8bit", heifPlugin, false, "heif-enc -L {in} -o {out}", ".heic", kHeifConvert},
    {"heic_10bit", heifPlugin, true, "heif-enc -b 10 -q 85 {in} -o {out}", ".heic", kHeifConvert},
    {"heic_12bit", heifPlugin, true, "heif-enc -b 12 -q 85 {in} -o {out}", ".heic", kHeifConvert},
};

class MatchesReferenceDecoder : public ::testing::TestWithParam<ToolCase> {};

// The tools and our plug-ins bring deep samples to 8 bits each its own way
// (rounded, or cut to the high bits): one step apart; avifdec takes a
// 10-bit picture to RGB by another path than libavif's 8-bit output, which
// puts blue two steps apart.
TEST_P(MatchesReferenceDecoder, PixelForPixel) {
    const ToolCase& c = GetParam();
    const std::string file = std::string("picture") + c.extension;
    const Bytes encoded = runTool(c.encode, c.deep ? picture16() : picture8(), "in.png", file);
    ASSERT_FALSE(encoded.empty());
    const Bytes referencePng = runTool(c.reference, encoded, file, "reference.png");
    ASSERT_FALSE(referencePng.empty());
    const RgbImage reference = toRgbImage(pngPlugin().decode(referencePng));
    const RgbImage ours = toRgbImage(c.plugin().decode(encoded));
    ASSERT_EQ(ours.width, kWidth);
    ASSERT_EQ(ours.height, kHeight);
    ASSERT_EQ(reference.width, kWidth);
    ASSERT_EQ(reference.height, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgb a = ours.at(x, y), b = reference.at(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            EXPECT_LE(d, c.tolerance) << "(" << x << ", " << y << "): ours " << a << ", the tool's " << b;
        }
    // A blank decode would match a blank reference: the picture must be there.
    EXPECT_NE(ours.at(0, 0), ours.at(kWidth - 7, kHeight - 1));
}

INSTANTIATE_TEST_SUITE_P(NewFormats, MatchesReferenceDecoder, ::testing::ValuesIn(kToolCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A 4 x 2 picture with its corners marked; where they land tells how the
// picture was turned.
const Rgba kTopLeft{255, 0, 0, 255}, kTopRight{0, 255, 0, 255}, kBottomLeft{0, 0, 255, 255};

Bytes markedCorners() {
    std::vector<Rgba> pixels(8, Rgba{128, 128, 128, 255});
    pixels[0] = kTopLeft;
    pixels[3] = kTopRight;
    pixels[4] = kBottomLeft;
    return encodePngRgba(4, 2, pixels);
}

Rgb rgb(Rgba c) { return {c.r, c.g, c.b}; }

struct TransformCase {
    const char* options;
    int width, height;  // upright
    int topLeftX, topLeftY, topRightX, topRightY, bottomLeftX, bottomLeftY;
};

// 'irot' turns anticlockwise by quarters, then 'imir' mirrors (0: top and
// bottom exchanged, 1: left and right).
const TransformCase kTransforms[] = {
    {"", 4, 2, 0, 0, 3, 0, 0, 1},
    {"--irot 1", 2, 4, 0, 3, 0, 0, 1, 3},
    {"--irot 2", 4, 2, 3, 1, 0, 1, 3, 0},
    {"--irot 3", 2, 4, 1, 0, 1, 3, 0, 0},
    {"--imir 0", 4, 2, 0, 1, 3, 1, 0, 0},
    {"--imir 1", 4, 2, 3, 0, 0, 0, 3, 1},
    {"--irot 1 --imir 1", 2, 4, 1, 3, 1, 0, 0, 3},
    {"--irot 3 --imir 0", 2, 4, 1, 3, 1, 0, 0, 3},
};

TEST(AvifDecoder, TurnsThePictureByItsTransforms) {
    for (const TransformCase& c : kTransforms) {
        SCOPED_TRACE(c.options);
        const Bytes file = runTool(std::string("avifenc -l ") + c.options + " {in} {out}", markedCorners(), "in.png",
                                   "turned.avif");
        const RgbImage image = toRgbImage(avifPlugin().decode(file));
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        EXPECT_EQ(image.at(c.topLeftX, c.topLeftY), rgb(kTopLeft));
        EXPECT_EQ(image.at(c.topRightX, c.topRightY), rgb(kTopRight));
        EXPECT_EQ(image.at(c.bottomLeftX, c.bottomLeftY), rgb(kBottomLeft));
    }
}

Bytes flat(Rgba colour) { return encodePngRgba(6, 4, std::vector<Rgba>(24, colour)); }

const Rgba kRed{220, 20, 30, 255}, kBlue{10, 40, 230, 255};

struct FirstPictureCase {
    const char* name;
    std::function<const SpiPlugin&()> plugin;
    std::function<Bytes()> make;  // a red picture, then a blue one
};

const FirstPictureCase kFirstPictures[] = {
    {"avif_sequence", avifPlugin,
     [] { return runTool("avifenc -l a.png b.png {out}", {{"a.png", flat(kRed)}, {"b.png", flat(kBlue)}}, "x.avif"); }},
    {"heif_two_pictures", heifPlugin,
     [] { return runTool("heif-enc -L a.png b.png -o {out}", {{"a.png", flat(kRed)}, {"b.png", flat(kBlue)}}, "x.heic"); }},
    {"jxl_animation", jxlPlugin,
     [] {
         // cjxl keeps an animated GIF animated. Frames must last: frames of
         // no duration are layers of the one picture shown.
         GifFrame red{0, 0, 6, 4, false, Bytes(24, 0), {}, -1, 10}, blue{0, 0, 6, 4, false, Bytes(24, 1), {}, -1, 10};
         return runTool("cjxl {in} {out} -d 0", encodeGif(6, 4, {rgb(kRed), rgb(kBlue)}, {red, blue}), "in.gif", "x.jxl");
     }},
};

TEST(NewFormats, ShowTheFirstOfSeveralPictures) {
    for (const FirstPictureCase& c : kFirstPictures) {
        SCOPED_TRACE(c.name);
        const RgbImage image = toRgbImage(c.plugin().decode(c.make()));
        ASSERT_EQ(image.width, 6);
        ASSERT_EQ(image.height, 4);
        const Rgb got = image.at(3, 2);
        EXPECT_NEAR(got.r, kRed.r, 2) << got;
        EXPECT_NEAR(got.g, kRed.g, 2) << got;
        EXPECT_NEAR(got.b, kRed.b, 2) << got;
    }
}

}  // namespace
