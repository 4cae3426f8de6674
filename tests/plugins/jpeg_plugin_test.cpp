// The JPEG plug-in: pictures made here with known colours, grey and CMYK
// pictures, and the JPEG corpora whatever their name.
#include "TestImages.h"
#include "plugin_paths.h"
#include "testdata.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Checks the JPEG plug-in on pictures encoded here from a pixel function and on two corpora of
// files. Encoded pictures are compared through near(), since JPEG does not keep colours exactly.
// For corpus files the expected size comes from frameSize(), which walks the markers on its own,
// so the decoder is not measured against itself. A refused file must leave the outputs untouched.
const fs::path kWuffs = testdataPath("jpeg/wuffs");
const fs::path kTurbo = testdataPath("jpeg/libjpeg-turbo");

Bytes made(int width, int height, const folivo::testing::PixelFunction& pixel) {
    std::string file = folivo::testing::MakeJpeg(width, height, pixel);
    return Bytes(file.begin(), file.end());
}

bool near(Rgb a, Rgb b, int tolerance) {
    // The limit is inclusive and holds for each channel alone: with 12, a 243 passes for 255 and a
    // 242 does not.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Width and height from the first start-of-frame marker.
std::pair<int, int> frameSize(const Bytes& file) {
    // Past the two bytes of the start-of-image marker, which has no length field.
    size_t at = 2;
    // The furthest read below is at + 8, so this bound keeps a truncated segment from being read
    // past the end.
    while (at + 9 < file.size()) {
        if (file[at] != 0xFF) return {0, 0};
        uint8_t marker = file[at + 1];
        size_t length = size_t(file[at + 2]) << 8 | file[at + 3];
        // The range C0 to CF also holds three markers that start no frame: C4 (Huffman tables), C8
        // (reserved) and CC (arithmetic coding conditioning).
        bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // After marker, length and one byte of sample precision comes the height, then the width,
        // high byte first; the pair is returned the other way round.
        if (sof) return {file[at + 7] << 8 | file[at + 8], file[at + 5] << 8 | file[at + 6]};
        // The length counts its own two bytes but not the marker's: a length of 16 moves 18 bytes
        // on.
        at += 2 + length;
    }
    return {0, 0};
}

TEST(JpegPlugin, DecodesColoursWhereTheyStandTopRowFirst) {
    // Four flat quarters, large enough that compression keeps them flat.
    auto quarter = [](int x, int y) -> uint32_t {
        if (y < 16) return x < 16 ? 0xFF0000 : 0x00FF00;
        return x < 16 ? 0x0000FF : 0xFFFFFF;
    };
    RgbImage image = toRgbImage(jpegPlugin().decode(made(32, 32, quarter)));
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 32);
    // Each probe lies four pixels in from an outer corner, away from the colour borders at 16.
    // Four different colours make a flip or exchanged channels visible.
    const struct {
        int x, y;
        Rgb colour;
    } probes[] = {{4, 4, {255, 0, 0}}, {27, 4, {0, 255, 0}}, {4, 27, {0, 0, 255}}, {27, 27, {255, 255, 255}}};
    for (const auto& p : probes)
        EXPECT_TRUE(near(image.at(p.x, p.y), p.colour, 12)) << p.x << "," << p.y << " " << image.at(p.x, p.y);
}

TEST(JpegPlugin, ClaimsJpegDataWhateverTheNameAndNothingElse) {
    EXPECT_TRUE(jpegPlugin().isSupported(made(8, 8, [](int, int) { return 0x808080u; })));
    // The start-of-image marker alone is not enough; the next byte must begin another marker.
    EXPECT_FALSE(jpegPlugin().isSupported(Bytes{0xFF, 0xD8, 0x00, 0x00}));
    EXPECT_FALSE(jpegPlugin().isSupported(Bytes{'B', 'M', 0, 0}));
}

TEST(JpegCorpus, EveryFileDecodesToItsFrameSizeOrIsRefusedCleanly) {
    SKIP_IF_CORPUS_ABSENT(kWuffs);
    // Counted so that the final check can bound the refusals: at most two files may fail, whatever
    // the corpora hold.
    int decoded = 0;
    std::vector<fs::path> files = filesWithExtension(kWuffs, ".jpeg");
    for (const fs::path& path : filesWithExtension(kTurbo, ".jpg")) files.push_back(path);
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        Bytes file = readFile(path);
        // Asked before decoding and expected even of files refused later: recognition says nothing
        // about whether the content can be decoded.
        EXPECT_TRUE(jpegPlugin().isSupported(file));
        Picture picture = jpegPlugin().decode(file);
        if (picture.code != SPI_OK) {
            // 12-bit samples and the like: refused, nothing handed over.
            EXPECT_EQ(picture.code, SPI_BROKEN_DATA);
            EXPECT_TRUE(picture.outputsUntouched);
            continue;
        }
        RgbImage image = toRgbImage(picture);
        auto [width, height] = frameSize(file);
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        ++decoded;
    }
    // Everything but the 12-bit and arithmetic-coded files is an ordinary JPEG.
    EXPECT_GE(decoded, static_cast<int>(files.size()) - 2);
}

// Broken on purpose: whatever comes back is whole, or nothing is handed over.
TEST(JpegCorpus, ArtificiallyBrokenFilesDecodeWholeOrFailCleanly) {
    SKIP_IF_CORPUS_ABSENT(kWuffs);
    for (const fs::path& path : filesWithExtension(kWuffs / "artificial-jpeg", ".jpeg")) {
        SCOPED_TRACE(path.filename().string());
        Picture picture = jpegPlugin().decode(readFile(path));
        if (picture.code == SPI_OK)
            EXPECT_GT(toRgbImage(picture).width, 0);
        else
            EXPECT_TRUE(picture.outputsUntouched);
    }
}

TEST(JpegCorpus, GreyAndColourCopiesOfOnePictureAgree) {
    SKIP_IF_CORPUS_ABSENT(kWuffs);
    RgbImage colour = toRgbImage(jpegPlugin().decode(readFile(kWuffs / "peacock.default.jpeg")));
    RgbImage grey = toRgbImage(jpegPlugin().decode(readFile(kWuffs / "peacock.grayscale.jpeg")));
    ASSERT_EQ(colour.width, grey.width);
    ASSERT_EQ(colour.height, grey.height);
    // Only the sizes are compared with the colour copy; here each grey sample must have come out
    // the same in all three channels.
    for (const Rgb& p : grey.pixels) ASSERT_TRUE(p.r == p.g && p.g == p.b) << p;
}

}  // namespace
