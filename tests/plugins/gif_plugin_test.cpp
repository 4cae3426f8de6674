// The GIF plug-in: first frame on a white canvas of the logical screen size.
#include "encoders.h"
#include "plugin_paths.h"
#include "testdata.h"

#include <gtest/gtest.h>

namespace {

// Builds small GIF files in memory with encodeGif, sends them through the GIF plug-in and compares
// pixels or result codes with values worked out from the same frame description. Tests that look
// at pixels go through decode(), which turns the plug-in's Picture into an RgbImage; tests of a
// refusal keep the Picture itself, for its code and to see that its outputs were left alone. The
// corpus tests at the end read files below kCorpus and are skipped when it is absent.
const fs::path kCorpus = testdataPath("gif/wuffs");

const Rgb kWhite{255, 255, 255};
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kBlack{0, 0, 0};
// The order matters: tests name pixels by index, 0 red to 3 black. White is left out, so a white
// pixel can only come from the canvas. The table test further down also counts on exactly four
// entries.
const std::vector<Rgb> kPalette = {kRed, kGreen, kBlue, kBlack};

// A frame whose index at (x, y) is (x + 2 y) % colours.
GifFrame patternFrame(int left, int top, int width, int height, int colours = 4) {
    GifFrame frame;
    frame.left = left;
    frame.top = top;
    frame.width = width;
    frame.height = height;
    // With 4 colours and width 4, row 0 is 0 1 2 3 and row 1 is 2 3 0 1, so a shifted or swapped
    // row shows up.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) frame.indexes.push_back(uint8_t((x + 2 * y) % colours));
    return frame;
}

RgbImage decode(const Bytes& file) { return toRgbImage(gifPlugin().decode(file)); }

TEST(GifDecoder, PaintsTheFirstFrameOnAWhiteCanvas) {
    GifFrame frame = patternFrame(2, 1, 3, 2);
    RgbImage image = decode(encodeGif(6, 4, kPalette, {frame}));
    // ASSERT, not EXPECT: with a wrong size the test must end before at() is asked for pixels the
    // image lacks.
    ASSERT_EQ(image.width, 6);
    ASSERT_EQ(image.height, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            // Canvas coordinates are brought back to the frame's own: (3, 2) is (1, 1) in the
            // frame, index (1 + 2) % 4 = 3, black.
            Rgb expected = inside ? kPalette[(x - 2 + 2 * (y - 1)) % 4] : kWhite;
            EXPECT_EQ(image.at(x, y), expected) << "(" << x << ", " << y << ")";
        }
    }
}

TEST(GifDecoder, LeavesTransparentPixelsWhite) {
    GifFrame frame = patternFrame(0, 0, 4, 2);
    frame.transparentIndex = 1;  // green
    RgbImage image = decode(encodeGif(4, 2, kPalette, {frame}));
    ASSERT_EQ(image.width, 4);
    EXPECT_EQ(image.at(0, 0), kRed);
    EXPECT_EQ(image.at(1, 0), kWhite);
    EXPECT_EQ(image.at(2, 0), kBlue);
    EXPECT_EQ(image.at(3, 1), kWhite);  // (3 + 2) % 4 == 1
    EXPECT_EQ(image.at(0, 1), kBlue);
}

TEST(GifDecoder, PrefersTheFramesOwnColourTable) {
    GifFrame frame = patternFrame(0, 0, 2, 1, 2);
    // Both colours differ from red and green, which the global table would give for indexes 0 and
    // 1.
    frame.colors = {{9, 8, 7}, {1, 2, 3}};
    RgbImage image = decode(encodeGif(2, 1, kPalette, {frame}));
    ASSERT_EQ(image.width, 2);
    EXPECT_EQ(image.at(0, 0), (Rgb{9, 8, 7}));
    EXPECT_EQ(image.at(1, 0), (Rgb{1, 2, 3}));
}

TEST(GifDecoder, PutsInterlacedRowsInPlace) {
    // Heights around the pass boundaries of the interlace scheme.
    for (int height : {1, 2, 3, 5, 8, 9, 13, 17}) {
        SCOPED_TRACE(::testing::Message() << "height " << height);
        std::vector<Rgb> rowColours;
        GifFrame frame;
        frame.width = 2;
        frame.height = height;
        frame.interlaced = true;
        for (int y = 0; y < height; ++y) {
            // One colour per row and one table entry per colour; up to row 16 neither 10 * y nor
            // 255 - y leaves the byte range, so a misplaced row cannot pass for another.
            rowColours.push_back({uint8_t(10 * y), uint8_t(255 - y), 7});
            // Rows are listed in display order, top to bottom. In the file an interlaced frame of
            // height 5 has them as 0, 4, 2, 1, 3.
            frame.indexes.insert(frame.indexes.end(), {uint8_t(y), uint8_t(y)});
        }
        RgbImage image = decode(encodeGif(2, height, rowColours, {frame}));
        ASSERT_EQ(image.height, height);
        for (int y = 0; y < height; ++y) EXPECT_EQ(image.at(1, y), rowColours[y]) << "row " << y;
    }
}

TEST(GifDecoder, ShowsOnlyTheFirstFrameOfAnAnimation) {
    GifFrame first = patternFrame(0, 0, 2, 2);
    GifFrame second = first;
    // All red: if the second frame were painted as well, three of the four pixels checked below
    // would change.
    second.indexes.assign(4, 0);
    RgbImage image = decode(encodeGif(2, 2, kPalette, {first, second}));
    ASSERT_EQ(image.width, 2);
    EXPECT_EQ(image.at(0, 0), kRed);
    EXPECT_EQ(image.at(1, 0), kGreen);
    EXPECT_EQ(image.at(0, 1), kBlue);
    EXPECT_EQ(image.at(1, 1), kBlack);
}

TEST(GifDecoder, WidensTheCanvasForAFrameOutsideTheScreen) {
    // Some writers declare a screen smaller than the frame (or 0 x 0);
    // cutting the frame would lose picture.
    for (auto [screenW, screenH] : {std::pair{0, 0}, std::pair{2, 2}}) {
        SCOPED_TRACE(::testing::Message() << "screen " << screenW << " x " << screenH);
        // The frame reaches to 1 + 3 = 4 across and 1 + 2 = 3 down, so both screens must grow to 4
        // x 3. The offset is kept, which leaves row 0 and column 0 white.
        RgbImage image = decode(encodeGif(screenW, screenH, kPalette, {patternFrame(1, 1, 3, 2)}));
        EXPECT_EQ(image.width, 4);
        EXPECT_EQ(image.height, 3);
        if (image.width == 4 && image.height == 3) {
            EXPECT_EQ(image.at(0, 0), kWhite);
            EXPECT_EQ(image.at(3, 2), kPalette[(2 + 2) % 4]);
        }
    }
}

TEST(GifDecoder, RefusesFilesWithoutAFrame) {
    Picture picture = gifPlugin().decode(encodeGif(4, 4, kPalette, {}));
    EXPECT_EQ(picture.code, SPI_BROKEN_DATA);
    EXPECT_TRUE(picture.outputsUntouched);
}

TEST(GifDecoder, RefusesAFrameWithoutAnyColourTable) {
    // giflib will not write such a file: drop the global table afterwards.
    Bytes file = encodeGif(2, 2, kPalette, {patternFrame(0, 0, 2, 2)});
    // The signature takes 6 bytes and the screen descriptor 7; the global table follows at once, 3
    // bytes an entry.
    const size_t screenDescriptorEnd = 13, tableSize = 4 * 3;
    // Bit 7 of byte 10 says that a global table is present, and its low three bits n give 2^(n+1)
    // entries: n = 1 means 4. The mask leaves the other bits out of the comparison. If this fails,
    // the erase below would cut the wrong bytes.
    ASSERT_EQ(file.at(10) & 0x87, 0x81) << "expected a global table of 4 entries";
    // Flag and table have to go together, or the colour bytes would be read as the next block.
    file[10] &= 0x7F;
    file.erase(file.begin() + screenDescriptorEnd, file.begin() + screenDescriptorEnd + tableSize);
    Picture picture = gifPlugin().decode(file);
    EXPECT_EQ(picture.code, SPI_BROKEN_DATA);
    EXPECT_TRUE(picture.outputsUntouched);
}

TEST(GifDecoder, RefusesAScreenOverTheSizeCap) {
    Picture picture = gifPlugin().decode(encodeGif(SPI_MAX_SIDE + 1, 1, kPalette, {patternFrame(0, 0, 1, 1)}));
    EXPECT_EQ(picture.code, SPI_NO_MEMORY);
    EXPECT_TRUE(picture.outputsUntouched);
}

TEST(GifDecoder, RefusesTruncatedFirstFrames) {
    Bytes file = encodeGif(32, 32, kPalette, {patternFrame(0, 0, 32, 32)});
    // The trailer byte (';') is all that may go: the frame is complete without it.
    EXPECT_EQ(gifPlugin().decode(Bytes(file.begin(), file.end() - 1)).code, SPI_OK);
    // The cuts fall inside the screen descriptor, right after the colour table, halfway, and just
    // before the last data byte, block terminator and trailer.
    for (size_t keep : {size_t{10}, size_t{13} + 12, file.size() / 2, file.size() - 3}) {
        SCOPED_TRACE(::testing::Message() << keep << " of " << file.size() << " bytes");
        Picture picture = gifPlugin().decode(Bytes(file.begin(), file.begin() + keep));
        EXPECT_EQ(picture.code, SPI_BROKEN_DATA);
        EXPECT_TRUE(picture.outputsUntouched);
    }
}

TEST(GifCorpus, EveryWholeFileDecodesToItsScreenSize) {
    SKIP_IF_CORPUS_ABSENT(kCorpus);
    int decoded = 0;
    for (const fs::path& path : filesWithExtension(kCorpus, ".gif")) {
        // Left out here because it must be refused; RefusesTheTruncatedFile covers it.
        if (path.filename().string().find("truncated") != std::string::npos) continue;
        SCOPED_TRACE(path.filename().string());
        Bytes file = readFile(path);
        EXPECT_TRUE(gifPlugin().isSupported(file));
        RgbImage image = decode(file);
        // Bytes 6 to 9 hold the screen's width and height, low byte first: 0x40 0x01 is 320.
        EXPECT_EQ(image.width, file.at(6) | file.at(7) << 8);
        EXPECT_EQ(image.height, file.at(8) | file.at(9) << 8);
        ++decoded;
    }
    EXPECT_GT(decoded, 0);
}

TEST(GifCorpus, InterlacedAndPlainEncodingsAgree) {
    SKIP_IF_CORPUS_ABSENT(kCorpus);
    RgbImage plain = decode(readFile(kCorpus / "hippopotamus.regular.gif"));
    RgbImage interlaced = decode(readFile(kCorpus / "hippopotamus.interlaced.gif"));
    // Two empty images would be equal too, so the comparison needs a real picture.
    EXPECT_GT(plain.width, 0);
    EXPECT_EQ(plain, interlaced);
}

TEST(GifCorpus, RefusesTheTruncatedFile) {
    SKIP_IF_CORPUS_ABSENT(kCorpus);
    Picture picture = gifPlugin().decode(readFile(kCorpus / "hippopotamus.interlaced.truncated.gif"));
    EXPECT_EQ(picture.code, SPI_BROKEN_DATA);
    EXPECT_TRUE(picture.outputsUntouched);
}

}  // namespace
