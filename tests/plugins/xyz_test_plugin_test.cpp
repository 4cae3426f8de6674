// The XYZ test plug-in must behave as its top comment promises, since the
// host's tests rely on it.
#include "spi_plugin.h"
#include "xyz_format.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

namespace {

std::string variantPath(const std::string& variant) {
    return std::string(FOLIVO_TEST_PLUGIN_DIR) + "/" + variant + "/" + variant + ".spi";
}

// Opens a variant by its short name: "xyz" stands for xyz/xyz.spi below the test plug-in folder.
const SpiPlugin& variant(const std::string& name) { return SpiPlugin::at(variantPath(name)); }

const SpiPlugin& xyz() { return variant("xyz"); }

// Gives each channel its own formula, so that swapped axes or channels show up. The pixel at (2,
// 1) is {2, 1, 3}, three different values.
XyzColor sampleColour(int x, int y) { return {uint8_t(x), uint8_t(y), uint8_t(x ^ y)}; }

// What one built variant must export and say of itself. The two texts may be null, but only in a
// row whose hasInfo is false.
struct VariantCase {
    const char* name;
    const char* version;
    const char* description;
    bool hasInfo, hasIsSupported, hasGetPicture;
};

TEST(XyzTestPlugin, VariantsExportAndDescribeThemselvesAsDocumented) {
    const VariantCase cases[] = {
        {"xyz", "00IN", "XYZ test decoder", true, true, true},
        {"xyz_second", "00IN", "XYZ second decoder", true, true, true},
        {"lowercase", "00in", "XYZ test decoder", true, true, true},
        {"no_getpicture", "00IN", "XYZ test decoder", true, true, false},
        {"no_issupported", "00IN", "XYZ test decoder", true, false, true},
        {"no_info", nullptr, nullptr, false, true, true},
        {"progress", "00IN", "XYZ test decoder", true, true, true},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SpiPlugin& plugin = variant(c.name);
        ASSERT_TRUE(plugin.loaded()) << variantPath(c.name);
        // Comparing presence with the flag makes the test fail both for a missing export and for
        // one that the variant should lack.
        EXPECT_EQ(plugin.symbol("GetPluginInfo") != nullptr, c.hasInfo);
        EXPECT_EQ(plugin.symbol("IsSupported") != nullptr, c.hasIsSupported);
        EXPECT_EQ(plugin.symbol("GetPicture") != nullptr, c.hasGetPicture);
        EXPECT_NE(plugin.symbol("XyzCallCount"), nullptr);
        // The no_info row has null texts, so the comparisons below must not run for it.
        if (c.hasInfo) {
            EXPECT_EQ(plugin.info(0), c.version);
            EXPECT_EQ(plugin.info(1), c.description);
            EXPECT_EQ(plugin.info(2), "*.xyz");
            EXPECT_EQ(plugin.info(3), "T");
        }
    }
}

TEST(XyzTestPlugin, NotAModuleCannotBeLoaded) {
    std::string path = std::string(FOLIVO_TEST_PLUGIN_DIR) + "/notamodule/broken.spi";
    // A missing file could not be loaded either, and the test would then pass for the wrong
    // reason. So the file must first prove to be there and readable.
    ASSERT_EQ(access(path.c_str(), R_OK), 0) << path << " is missing";
    EXPECT_FALSE(SpiPlugin::at(path).loaded());
}

TEST(XyzTestPlugin, RecognisesOnlyItsMagic) {
    EXPECT_TRUE(xyz().isSupported(xyz_make_file(XYZ_MODE_DECODE, 1, 1)));
    // Starts with X, Y, Z but differs in the fourth byte, so a check of the first three letters
    // alone would fail here.
    EXPECT_FALSE(xyz().isSupported({'X', 'Y', 'Z', '?', 0, 1, 0, 1, 0}));
    EXPECT_FALSE(xyz().isSupported({}));
}

TEST(XyzTestPlugin, DecodesTheFilesPixelsTopDown) {
    RgbImage image = toRgbImage(xyz().decode(xyz_make_file(XYZ_MODE_DECODE, 3, 2, sampleColour)));
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    // A negative height in a DIB header means that the first row stored is the top one. toRgbImage
    // gives an image by its coordinates, so the order in memory is checked on the header itself.
    EXPECT_LT(xyz().decode(xyz_make_file(XYZ_MODE_DECODE, 3, 2)).header().height, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            XyzColor c = sampleColour(x, y);
            EXPECT_EQ(image.at(x, y), (Rgb{c.r, c.g, c.b}));
        }
}

TEST(XyzTestPlugin, SecondVariantFillsEveryPixel) {
    // None of the four sample colours is {1, 2, 3}, so a variant that passed the file's own pixels
    // through would be caught.
    RgbImage image = toRgbImage(variant("xyz_second").decode(xyz_make_file(XYZ_MODE_DECODE, 2, 2, sampleColour)));
    ASSERT_EQ(image.pixels.size(), 4u);
    for (const Rgb& p : image.pixels) EXPECT_EQ(p, (Rgb{1, 2, 3}));
}

TEST(XyzTestPlugin, ProgressVariantReportsTwoSteps) {
    // The log's address travels through the integer argument of decode, so the log must live until
    // that call returns.
    ProgressLog log;
    Picture picture =
        variant("progress")
            .decode(xyz_make_file(XYZ_MODE_DECODE, 1, 1), recordProgress, reinterpret_cast<intptr_t>(&log));
    EXPECT_EQ(picture.code, SPI_OK);
    // The whole list is compared, so a missing, extra or reordered report fails: step 1 of 2
    // first, then 2 of 2.
    EXPECT_EQ(log.calls, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {2, 2}}));

    // The plain variant gets the same callback and must decode successfully without calling it.
    ProgressLog silent;
    EXPECT_EQ(
        xyz().decode(xyz_make_file(XYZ_MODE_DECODE, 1, 1), recordProgress, reinterpret_cast<intptr_t>(&silent)).code,
        SPI_OK);
    EXPECT_TRUE(silent.calls.empty());
}

TEST(XyzTestPlugin, CountsCallsToIsSupportedAndGetPicture) {
    auto count = reinterpret_cast<int32_t (*)()>(xyz().symbol("XyzCallCount"));
    auto reset = reinterpret_cast<void (*)()>(xyz().symbol("XyzResetCallCount"));
    ASSERT_NE(count, nullptr);
    ASSERT_NE(reset, nullptr);
    // Calls made before this point must not enter the sums below.
    reset();
    EXPECT_EQ(count(), 0);
    // Asking for a description must leave the counter alone.
    xyz().info(1);
    EXPECT_EQ(count(), 0);
    xyz().isSupported(xyz_make_file(XYZ_MODE_DECODE, 1, 1));
    xyz().decode(xyz_make_file(XYZ_MODE_FAIL, 1, 1));
    // One isSupported and one decode make 2. The decode counts although it fails, and the sum also
    // shows that decode adds just one call; a hidden IsSupported call inside it would give 3.
    EXPECT_EQ(count(), 2);
}

TEST(XyzTestPlugin, MisbehavingModesAnswerAsDocumented) {
    EXPECT_EQ(xyz().decode(xyz_make_file(XYZ_MODE_FAIL, 2, 2)).code, SPI_BROKEN_DATA);

    // From here on several answers report SPI_OK while their contents are wrong. The tests
    // therefore look at the raw header and block sizes and do not convert the picture.
    Picture badSize = xyz().decode(xyz_make_file(XYZ_MODE_BAD_HEADER_SIZE, 2, 2));
    ASSERT_EQ(badSize.code, SPI_OK);
    EXPECT_EQ(badSize.header().size, 12u);

    Picture tooWide = xyz().decode(xyz_make_file(XYZ_MODE_TOO_WIDE, 2, 2));
    ASSERT_EQ(tooWide.code, SPI_OK);
    EXPECT_EQ(tooWide.header().width, 100000);
    // 100000 pixels of 3 bytes make 300000 bytes a row, already a multiple of 4, and the file has
    // 2 rows. The block really is as large as the header says.
    EXPECT_EQ(spi_size(tooWide.bits), 300000u * 2);

    Picture shortPixels = xyz().decode(xyz_make_file(XYZ_MODE_SHORT_PIXELS, 3, 2));
    ASSERT_EQ(shortPixels.code, SPI_OK);
    // Three 24-bit pixels take 9 bytes, padded to 12 a row. Two rows make 24, and the answer is
    // one byte short at 23.
    EXPECT_EQ(spi_size(shortPixels.bits), 12u * 2 - 1);

    Picture hugeTable = xyz().decode(xyz_make_file(XYZ_MODE_HUGE_TABLE, 2, 2));
    ASSERT_EQ(hugeTable.code, SPI_OK);
    EXPECT_EQ(hugeTable.header().bitCount, 8);
    EXPECT_EQ(hugeTable.header().clrUsed, 300u);
    // The header claims 300 colours, more than the 256 that 8 bits can index, while the info block
    // is too small to hold them.
    EXPECT_LT(spi_size(hugeTable.info), sizeof(SpiBitmapInfoHeader) + 300 * sizeof(SpiRgbQuad));

    // Three faults in the file itself: a width of zero, a mode number the plug-in does not know,
    // and pixel data cut by one byte. The unknown mode has an error code of its own.
    EXPECT_EQ(xyz().decode(xyz_make_file(XYZ_MODE_DECODE, 0, 2)).code, SPI_BROKEN_DATA);
    EXPECT_EQ(xyz().decode(xyz_make_file(11, 2, 2)).code, SPI_UNKNOWN_FORMAT);
    Bytes shortFile = xyz_make_file(XYZ_MODE_DECODE, 2, 2);
    shortFile.pop_back();
    EXPECT_EQ(xyz().decode(shortFile).code, SPI_BROKEN_DATA);
}

// Reads a valid DIB answer the way a host would, for the layouts the
// plug-in documents; colour at (x, y) with y from the top.
Rgb colourAt(const Picture& picture, int x, int y) {
    const SpiBitmapInfoHeader& h = picture.header();
    int height = h.height < 0 ? -h.height : h.height;
    // Rows are padded to whole 32-bit units. At 300 pixels of 1 bit, (300 + 31) / 32 is 10 units,
    // so 40 bytes.
    size_t stride = ((size_t(h.width) * h.bitCount + 31) / 32) * 4;
    // With a positive height the bottom row is stored first: of 3 rows, y = 0 is read from stored
    // row 2.
    const uint8_t* row = picture.pixelBlock() + stride * (h.height < 0 ? y : height - 1 - y);
    // The colour table starts right behind the header, which holds for headers of the full
    // SpiBitmapInfoHeader size.
    auto table = reinterpret_cast<const SpiRgbQuad*>(&h + 1);
    auto fromTable = [&](unsigned i) { return Rgb{table[i].red, table[i].green, table[i].blue}; };
    switch (h.bitCount) {
        case 1:
            // The leftmost pixel sits in the highest bit. x = 17 reads byte 2, shifted right by 6.
            return fromTable(row[x / 8] >> (7 - x % 8) & 1);
        case 4:
            // Two pixels share a byte, the even x in the upper four bits and the odd x in the
            // lower.
            return fromTable(x % 2 ? row[x / 2] & 0xF : row[x / 2] >> 4);
        case 8:
            return fromTable(row[x]);
        case 16: {
            // The low byte comes first; red then lies in bits 10 to 14, green in 5 to 9 and blue
            // in 0 to 4.
            unsigned v = row[2 * x] | row[2 * x + 1] << 8;
            return Rgb{uint8_t(v >> 10 & 31), uint8_t(v >> 5 & 31), uint8_t(v & 31)};  // 5-bit values
        }
        default:
            // Reads four bytes a pixel in the order blue, green, red, with the fourth ignored.
            // Only 32-bit pictures may come here, as a 24-bit one has another pixel step.
            return Rgb{row[4 * x + 2], row[4 * x + 1], row[4 * x]};
    }
}

TEST(XyzTestPlugin, ValidLayoutsCarryTheDocumentedPixels) {
    struct Layout {
        uint8_t mode;
        uint16_t bitCount;
        bool bottomUp;
        // 0 stands for a full table, two to the power of bitCount entries.
        uint32_t clrUsed;
        Rgb (*expected)(int x, int y);
    } layouts[] = {
        {XYZ_MODE_PALETTE8, 8, true, 0,
         [](int x, int) {
             return Rgb{uint8_t(x % 256), uint8_t(255 - x % 256), 0};
         }},
        {XYZ_MODE_PALETTE1, 1, true, 2,
         [](int x, int y) {
             return (x + y) % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
         }},
        {XYZ_MODE_PALETTE4, 4, false, 0,
         [](int x, int y) {
             int i = (x + y) % 16;
             // 17 * i spreads 0 to 15 over 0 to 255. At (17, 1), i is 18 % 16 = 2 and the colour
             // {34, 34, 221}.
             return Rgb{uint8_t(17 * i), uint8_t(17 * i), uint8_t(255 - 17 * i)};
         }},
        {XYZ_MODE_RGB555, 16, true, 0,
         [](int x, int y) {
             // Plain 5-bit values, not scaled to 255, to match what colourAt returns for 16 bits.
             return Rgb{uint8_t(x % 32), uint8_t(y % 32), 31};
         }},
        {XYZ_MODE_RGB32, 32, false, 0,
         [](int x, int y) {
             return Rgb{uint8_t((x + y) % 256), uint8_t(y % 256), uint8_t(x % 256)};
         }},
    };
    const int width = 300, height = 3;  // past 256 so the % 256 wraps show
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(::testing::Message() << "mode " << int(layout.mode));
        Picture picture = xyz().decode(xyz_make_file(layout.mode, width, height));
        ASSERT_EQ(picture.code, SPI_OK);
        const SpiBitmapInfoHeader& h = picture.header();
        EXPECT_EQ(h.size, sizeof(SpiBitmapInfoHeader));
        EXPECT_EQ(h.bitCount, layout.bitCount);
        EXPECT_EQ(h.compression, SPI_RGB);
        EXPECT_EQ(h.clrUsed, layout.clrUsed);
        EXPECT_EQ(h.width, width);
        EXPECT_EQ(h.height, layout.bottomUp ? height : -height);
        size_t stride = ((size_t(width) * layout.bitCount + 31) / 32) * 4;
        ASSERT_EQ(spi_size(picture.bits), stride * height);
        // Above 8 bits there is no table. Otherwise clrUsed counts, and 0 means full: 16 entries
        // for the 4-bit layout, 2 for the 1-bit one.
        size_t entries = layout.bitCount > 8 ? 0 : h.clrUsed ? h.clrUsed : 1u << layout.bitCount;
        ASSERT_EQ(spi_size(picture.info), sizeof(SpiBitmapInfoHeader) + entries * sizeof(SpiRgbQuad));
        // The points take in even and odd columns, all three rows, the last pixel of the last row,
        // and x = 258, where a value modulo 256 has wrapped to 2.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{17, 1}, std::pair{299, 2}, std::pair{258, 1}})
            EXPECT_EQ(colourAt(picture, x, y), layout.expected(x, y)) << "(" << x << ", " << y << ")";
    }
}

}  // namespace
