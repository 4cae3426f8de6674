/*
 * Builds small BMP, JPEG and XYZ pictures as bytes in memory and checks what the decoders make of
 * them: pixels, sizes, refusals and the wording of reasons. The BMP tests compare against colours
 * written out by hand, while the shrinking JPEG tests use a plain DCT-scaled decode passed through
 * AreaDownscale as their reference and demand identical pixels. Refusal tests hand in a bitmap of
 * a known size and check that a failed decode leaves that size alone. The PictureFile tests go one
 * level up, writing files to a temporary tree that must be mapped to a drive before a picture or
 * plug-in is loaded by its Windows path.
 */
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "TempTree.h"
#include "TestImages.h"
#include "core/fs/AtomicFile.h"
#include "core/image/AreaScale.h"
#include "core/image/BmpDecoder.h"
#include "core/image/DecodePause.h"
#include "core/image/JpegDecoder.h"
#include "core/image/PictureFile.h"
#include "core/plugin/SusiePlugIn.h"
#include "xyz_format.h"

namespace folivo {
namespace {

namespace fs = std::filesystem;
using testing::ScopedDriveMap;
using testing::TempTree;

// Appends the value low byte first, the order BMP files use whatever the host's own order is: 40
// becomes 28 00 00 00 in hex.
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
}
// Same byte order as Put32; the narrowing cast keeps the low eight bits, so 0x0118 is written as
// 18 01.
void Put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v);
    s += static_cast<char>(v >> 8);
}

// A bitmap file with a 40-byte header (or the 12-byte OS/2 one).
std::string Bmp(int width, int height, int bits, uint32_t compression, const std::string& table,
                const std::string& pixels, bool os2 = false, int clrUsed = -1) {
    // The caller supplies pixel rows already padded to a multiple of four bytes and in file order;
    // nothing here pads or flips them. Lengths are taken from the strings, so pixel data holding
    // zero bytes must be passed with an explicit length.
    std::string header;
    if (os2) {
        // The OS/2 header has no compression or colour count fields, so compression and clrUsed
        // have no effect on this branch, and its palette entries take three bytes instead of four.
        Put32(header, 12);
        Put16(header, static_cast<uint16_t>(width));
        Put16(header, static_cast<uint16_t>(height));
        Put16(header, 1);
        Put16(header, static_cast<uint16_t>(bits));
    } else {
        Put32(header, 40);
        Put32(header, static_cast<uint32_t>(width));
        // A negative height marks a top-down picture. The cast wraps it to its two's complement
        // bit pattern, so -2 is stored as 0xFFFFFFFE.
        Put32(header, static_cast<uint32_t>(height));
        Put16(header, 1);
        Put16(header, static_cast<uint16_t>(bits));
        Put32(header, compression);
        Put32(header, static_cast<uint32_t>(pixels.size()));
        Put32(header, 0);
        Put32(header, 0);
        // By default the count follows from the table, at four bytes an entry. An explicit clrUsed
        // lets a test declare a count the table does not hold; zero stands for the full palette of
        // the depth, 256 colours at 8 bits.
        Put32(header, static_cast<uint32_t>(clrUsed >= 0 ? clrUsed : static_cast<int>(table.size() / 4)));
        Put32(header, 0);
    }
    std::string file = "BM";
    // The 14 is the size of the file header: two bytes of "BM" and the three 32-bit fields written
    // here.
    Put32(file, static_cast<uint32_t>(14 + header.size() + table.size() + pixels.size()));
    Put32(file, 0);
    // Offset from the start of the file to the pixels. With a 40-byte header and three palette
    // entries it is 14 + 40 + 12 = 66.
    Put32(file, static_cast<uint32_t>(14 + header.size() + table.size()));
    return file + header + table + pixels;
}

// Turns 0xRRGGBB values into palette bytes in file order: blue, green, red, then a zero filler
// byte unless the OS/2 layout is asked for. Red, 0xFF0000, becomes 00 00 FF 00.
std::string Palette(std::initializer_list<uint32_t> rgbs, bool os2 = false) {
    std::string t;
    for (uint32_t rgb : rgbs) {
        t += static_cast<char>(rgb & 0xFF);
        t += static_cast<char>((rgb >> 8) & 0xFF);
        t += static_cast<char>((rgb >> 16) & 0xFF);
        if (!os2) t += '\0';
    }
    return t;
}

// Every row in the table is padded to four bytes: two 24-bit pixels take six bytes and two of
// padding. Packed pixels start at the high end of the byte, so 0x21 at 4 bits is index 2 then 1,
// and 0x40 at 1 bit is index 0 then 1. The two 24-bit cases hold the same rows in opposite order
// and must give the same picture.
TEST(DecodeBmp, ReadsEveryDepthAndRowOrder) {
    const uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;
    struct Case {
        const char* what;
        std::string file;
        std::vector<uint32_t> expected;  // 0xRRGGBB, top row first, 2 x 2
    } cases[] = {
        {"24-bit bottom-up",
         Bmp(2, 2, 24, 0, "", std::string("\xFF\0\0\0\xFF\0\0\0", 8) + std::string("\0\0\xFF\xFF\xFF\xFF\0\0", 8)),
         {red, 0xFFFFFF, blue, green}},
        {"24-bit top-down",
         Bmp(2, -2, 24, 0, "", std::string("\0\0\xFF\xFF\xFF\xFF\0\0", 8) + std::string("\xFF\0\0\0\xFF\0\0\0", 8)),
         {red, 0xFFFFFF, blue, green}},
        {"32-bit", Bmp(2, 1, 32, 0, "", std::string("\x01\x02\x03\0\x04\x05\x06\0", 8)), {0x030201, 0x060504}},
        {"16-bit 5-5-5", Bmp(2, 1, 16, 0, "", std::string("\x00\x7C\x1F\x00", 4)), {red, blue}},
        {"8-bit palette",
         Bmp(2, 2, 8, 0, Palette({red, green, blue}), std::string("\x02\x01\0\0\x00\x02\0\0", 8)),
         {red, blue, blue, green}},
        {"4-bit palette", Bmp(2, 1, 4, 0, Palette({red, green, blue}), std::string("\x21\0\0\0", 4)), {blue, green}},
        {"1-bit palette", Bmp(2, 1, 1, 0, Palette({red, green}), std::string("\x40\0\0\0", 4)), {red, green}},
        {"OS/2 header, 3-byte palette",
         Bmp(2, 1, 8, 0, Palette({red, green}, true), std::string("\x01\x00\0\0", 4), true),
         {green, red}},
        // Run-length: a literal "0 1 2" (padded to an even length) on the
        // bottom row, then a run of three 2s on the top row.
        {"RLE8",
         Bmp(3, 2, 8, 1, Palette({red, green, blue}),
             std::string("\x00\x03\x00\x01\x02\x00\x00\x00\x03\x02\x00\x01", 12)),
         {blue, blue, blue, red, green, blue}},
        {"RLE4", Bmp(2, 1, 4, 2, Palette({red, green, blue}), std::string("\x02\x21\x00\x01", 4)), {blue, green}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new bitmap for each case, so that pixels left by an earlier decode cannot satisfy a
        // later one.
        TBitmap bitmap;
        Status status = DecodeBmp(c.file, bitmap);
        ASSERT_TRUE(status) << status.error().message;
        ASSERT_EQ(static_cast<std::size_t>(bitmap.Width() * bitmap.Height()), c.expected.size());
        // The index runs along the rows from the top: in a picture two wide, 3 is column 1 of row
        // 1. The expected colours carry no alpha, so 0xFF is added because decoded pixels must be
        // opaque.
        for (int i = 0; i < static_cast<int>(c.expected.size()); ++i)
            EXPECT_EQ(bitmap.Pixel(i % bitmap.Width(), i / bitmap.Width()), 0xFF000000u | c.expected[i]) << i;
    }
}

// A one-row bitmap file whose header carries four masks (red, green, blue,
// alpha): inside a V4 (108-byte) or V5 (124-byte) header, or after a
// 40-byte one for BI_ALPHABITFIELDS.
std::string MaskedBmp(uint32_t headerSize, int width, int bits, uint32_t compression, std::array<uint32_t, 4> masks,
                      const std::string& pixels) {
    // The first eleven fields are the same for all header sizes and come to exactly 40 bytes; only
    // what follows them differs.
    std::string header;
    Put32(header, headerSize);
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, 1);
    Put16(header, 1);
    Put16(header, static_cast<uint16_t>(bits));
    Put32(header, compression);
    Put32(header, static_cast<uint32_t>(pixels.size()));
    // Two resolution fields, then the colour counts, all left at zero.
    for (int i = 0; i < 4; ++i) Put32(header, 0);
    std::string masksAfter;
    // In the larger headers the masks start at byte 40, straight after the common fields. With a
    // 40-byte header they are kept apart and placed between the header and the pixels.
    for (uint32_t mask : masks) Put32(headerSize == 40 ? masksAfter : header, mask);
    // Fills the rest of a V4 or V5 header with zeros. A 40-byte header is already at its full
    // length here, so it is unchanged.
    header.resize(headerSize, '\0');
    std::string file = "BM";
    Put32(file, static_cast<uint32_t>(14 + header.size() + masksAfter.size() + pixels.size()));
    Put32(file, 0);
    // Masks outside the header push the pixels back: 14 + 40 + 16 = 70 for the 40-byte form,
    // against 14 + 124 = 138 for V5.
    Put32(file, static_cast<uint32_t>(14 + header.size() + masksAfter.size()));
    return file + header + masksAfter + pixels;
}

// The decoded bitmap is expected to be opaque throughout, so transparency has to be resolved while
// decoding. The cases also mark where alpha must not be applied: when no mask is declared, and
// when the declared alpha is zero in all pixels, which would otherwise turn the picture plain
// white.
TEST(DecodeBmp, PixelsWithADeclaredAlphaMaskAreLaidOverWhite) {
    const std::array<uint32_t, 4> argb32 = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    // Read low byte first, the 16-bit case holds 0x7C00, 0xFC00 and 0x801F: red with the top bit
    // clear, red with it set, and blue with it set.
    const std::array<uint32_t, 4> argb1555 = {0x7C00, 0x03E0, 0x001F, 0x8000};
    // Red fully transparent, black half covered, green opaque (B, G, R, A).
    const std::string rgba32(
        "\x00\x00\xFF\x00"
        "\x00\x00\x00\x80"
        "\x00\xFF\x00\xFF",
        12);
    // Black at alpha 0x80 lets 255 - 128 = 127 of the white through, which is 0x7F in each
    // channel.
    const std::vector<uint32_t> overWhite = {0xFFFFFF, 0x7F7F7F, 0x00FF00};
    const uint32_t kRgb = 0, kBitfields = 3, kAlphaBitfields = 6;
    struct Case {
        const char* what;
        std::string file;
        std::vector<uint32_t> expected;  // 0xRRGGBB, left to right
    } cases[] = {
        {"V5 bit fields", MaskedBmp(124, 3, 32, kBitfields, argb32, rgba32), overWhite},
        {"V4 BI_RGB with an alpha mask", MaskedBmp(108, 3, 32, kRgb, argb32, rgba32), overWhite},
        {"BI_ALPHABITFIELDS", MaskedBmp(40, 3, 32, kAlphaBitfields, argb32, rgba32), overWhite},
        // Transparent red, opaque red, opaque blue.
        {"V5 16-bit 1-5-5-5",
         MaskedBmp(124, 3, 16, kBitfields, argb1555, std::string("\x00\x7C\x00\xFC\x1F\x80\0\0", 8)),
         {0xFFFFFF, 0xFF0000, 0x0000FF}},
        // The fourth byte of BI_RGB is padding, whatever it holds.
        {"32-bit BI_RGB without alpha mask",
         Bmp(2, 1, 32, 0, "", std::string("\x01\x02\x03\x00\x04\x05\x06\x55", 8)),
         {0x030201, 0x060504}},
        // Alpha wider than 24 bits: opaque red stays red.
        {"V5 alpha 29 bits wide",
         MaskedBmp(124, 1, 32, kBitfields, {0x4, 0x2, 0x1, 0xFFFFFFF8}, std::string("\xFC\xFF\xFF\xFF", 4)),
         {0xFF0000}},
        // A mask declared but alpha zero everywhere: the writer never filled it.
        {"V5 alpha all zero",
         MaskedBmp(124, 2, 32, kBitfields, argb32, std::string("\x01\x02\x03\0\x04\x05\x06\0", 8)),
         {0x030201, 0x060504}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBitmap bitmap;
        Status status = DecodeBmp(c.file, bitmap);
        ASSERT_TRUE(status) << status.error().message;
        ASSERT_EQ(bitmap.Width(), static_cast<int>(c.expected.size()));
        for (int x = 0; x < bitmap.Width(); ++x) EXPECT_EQ(bitmap.Pixel(x, 0), 0xFF000000u | c.expected[x]) << x;
    }
}

// Covers both data that ends too early and header fields that contradict each other. The palette
// case passes clrUsed as 0, so 256 entries are declared while its eight table bytes hold two.
TEST(DecodeBmp, RefusesDamagedFilesAndLeavesTheBitmap) {
    // Two rows of eight bytes each, six of pixels and two of padding; the cut and altered variants
    // are made from this file.
    const std::string good = Bmp(2, 2, 24, 0, "", std::string(16, '\0'));
    const std::string cases[] = {
        "",
        "BM",
        "XX" + good.substr(2),
        good.substr(0, good.size() - 1),                                        // rows cut short
        good.substr(0, 30),                                                     // header cut short
        Bmp(2, 1, 8, 0, std::string(8, '\0'), std::string(4, '\0'), false, 0),  // 256 colours claimed, 2 held
        Bmp(2, 1, 3, 0, "", std::string(4, '\0')),                              // no such depth
        Bmp(0, 1, 24, 0, "", std::string(4, '\0')),                             // no width
        Bmp(2, 1, 24, 1, "", std::string(8, '\0')),                             // RLE8 with 24 bits
    };
    for (const std::string& file : cases) {
        // Starts at 1 x 1, a size none of the cases declares, so a width still at 1 shows that the
        // refused file did not resize it.
        TBitmap bitmap(1, 1);
        EXPECT_FALSE(DecodeBmp(file, bitmap));
        EXPECT_EQ(bitmap.Width(), 1);
    }
}

// Takes a flat colour, so the result does not depend on where a pixel is sampled, and allows a
// difference of 3 per channel because JPEG is lossy.
TEST(DecodeJpeg, DecodesColoursAndScalesByTheDct) {
    const std::string file = testing::MakeJpeg(64, 40, [](int, int) { return 0xC8285Au; });  // 200, 40, 90
    TBitmap bitmap;
    ASSERT_TRUE(DecodeJpeg(file, bitmap));
    ASSERT_EQ(bitmap.Width(), 64);
    ASSERT_EQ(bitmap.Height(), 40);
    uint32_t p = bitmap.Pixel(10, 10);
    EXPECT_NEAR((p >> 16) & 0xFF, 200, 3);
    EXPECT_NEAR((p >> 8) & 0xFF, 40, 3);
    EXPECT_NEAR(p & 0xFF, 90, 3);
    EXPECT_EQ(p >> 24, 0xFFu);

    // The last argument divides the size: 64 x 40 at 4 gives 16 x 10. The bitmap still holds the
    // larger picture from the first decode and must be resized.
    ASSERT_TRUE(DecodeJpeg(file, bitmap, 4));
    EXPECT_EQ(bitmap.Width(), 16);
    EXPECT_EQ(bitmap.Height(), 10);
    // The size reported from the file is the full one, with no regard to the scaled decode just
    // done.
    EXPECT_EQ(*JpegSize(file), (std::pair<int, int>{64, 40}));

    TBitmap untouched(1, 1);
    EXPECT_FALSE(DecodeJpeg(file.substr(0, 20), untouched));
    EXPECT_FALSE(DecodeJpeg("not a jpeg at all", untouched));
    EXPECT_EQ(untouched.Width(), 1);
}

// The expected sizes round up: 300 x 0.4267 is 128.01 and gives 129, and 410 x 0.25 is 102.5 and
// gives 103. The DCT scale is the coarsest that still leaves twice the result: at 0.2 a half
// decode is 150 wide for 60 shown, while a quarter decode would be only 75.
TEST(DecodeJpeg, AShrunkDecodeIsTheDctScaledPictureAreaAveragedWithoutHoldingIt) {
    const std::string file = testing::MakeScannedPageJpeg(300, 410, 7);
    struct Case {
        double scaleX, scaleY;
        int dct;  // the DCT scale the shrink starts from
        int width, height;
    };
    const Case cases[] = {
        // The DCT scale leaves at least twice the size shown to average.
        {0.4267, 0.4267, 1, 129, 175},  // past a quarter: whole, then averaged
        {0.2, 0.2, 2, 60, 82},          // 1/2, then averaged
        {0.25, 0.25, 2, 75, 103},       // exactly a quarter: 1/2, averaged by two
        {0.5, 0.5, 1, 150, 205},        // a half: whole, averaged by two
        {0.1, 0.3, 1, 30, 123},         // the larger scale picks the DCT scale
        {1.0, 1.0, 1, 300, 410},        // not shrunk
        {3.0, -1.0, 1, 300, 1},         // kept within 0 and 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scaleX) + " x " + std::to_string(c.scaleY));
        TBitmap shrunk;
        Result<std::pair<int, int>> full = DecodeJpegShrunk(file, shrunk, c.scaleX, c.scaleY);
        ASSERT_TRUE(full.ok()) << full.error().message;
        // The call returns the picture's unshrunk size, while the bitmap holds the shrunk one.
        EXPECT_EQ(*full, (std::pair<int, int>{300, 410}));
        TBitmap scaled;
        ASSERT_TRUE(DecodeJpeg(file, scaled, c.dct));
        // The reference holds the whole scaled picture in memory, then averages it. Pixels are
        // compared exactly, so any change to rounding in either path has to be made in both.
        const TBitmap expected = AreaDownscale(scaled, c.width, c.height);
        ASSERT_EQ(shrunk.Width(), c.width);
        ASSERT_EQ(shrunk.Height(), c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) ASSERT_EQ(shrunk.Pixel(x, y), expected.Pixel(x, y)) << x << "," << y;
    }

    TBitmap untouched(1, 1);
    EXPECT_FALSE(DecodeJpegShrunk(file.substr(0, 200), untouched, 0.5, 0.5).ok());
    EXPECT_FALSE(DecodeJpegShrunk("not a jpeg at all", untouched, 0.5, 0.5).ok());
    EXPECT_EQ(untouched.Width(), 1);
}

// Parts of one decode, each shrunk as the rows come: at the smallest DCT
// scale that leaves every part at least twice its size to average (decoded
// whole where an edge falls between
// scaled pixels), the same pixels as that scaled picture cut and
// area-averaged.
TEST(DecodeJpeg, PartsOfOneDecodeAreTheScaledPictureCutAndAveraged) {
    const std::string file = testing::MakeScannedPageJpeg(480, 320, 3);
    // Copies a rectangle whose right and bottom edges are exclusive, the same convention the parts
    // use: 0 to 240 and 240 to 480 are neighbours that share no column.
    const auto cut = [](const TBitmap& picture, int left, int top, int right, int bottom) {
        TBitmap part(right - left, bottom - top);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) part.SetPixel(x - left, y - top, picture.Pixel(x, y));
        return part;
    };
    struct Case {
        const char* name;
        std::vector<JpegPart> parts;
        // One scale serves all parts. The halves of the spread go from 240 x 320 to 60 x 80, so at
        // 2 they are still 120 x 160, exactly twice; at 4 nothing would be left to average. Going
        // from 240 to 100 wide rules out even 2.
        int dct;  // the DCT scale they allow
    };
    const Case cases[] = {
        {"the halves of a spread", {{0, 0, 240, 320, 60, 80}, {240, 0, 480, 320, 60, 80}}, 2},
        {"a part inside", {{8, 16, 248, 320, 50, 60}}, 2},
        {"a part shown at more than a quarter", {{8, 16, 248, 320, 100, 120}}, 1},
        {"an edge on an odd column", {{1, 0, 241, 320, 100, 150}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<std::vector<TBitmap>> made = DecodeJpegParts(file, c.parts);
        ASSERT_TRUE(made) << made.error().message;
        ASSERT_EQ(made->size(), c.parts.size());
        TBitmap scaled;
        ASSERT_TRUE(DecodeJpeg(file, scaled, c.dct));
        for (std::size_t i = 0; i < c.parts.size(); ++i) {
            const JpegPart& p = c.parts[i];
            const TBitmap& part = (*made)[i];
            ASSERT_EQ(part.Width(), p.width);
            ASSERT_EQ(part.Height(), p.height);
            // Part edges are given in full-size pixels, so they are divided by the DCT scale
            // before cutting. The division is exact for these cases: 8 to 248 becomes 4 to 124 at
            // scale 2.
            const TBitmap expected =
                AreaDownscale(cut(scaled, p.left / c.dct, p.top / c.dct, p.right / c.dct, p.bottom / c.dct), p.width,
                              p.height);
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x)
                    ASSERT_EQ(part.Pixel(x, y), expected.Pixel(x, y)) << "part " << i << " at " << x << "," << y;
        }
    }

    // What cannot be made this way fails, for the whole decode to make it.
    const std::vector<JpegPart> outside{{0, 0, 481, 320, 100, 100}};
    // Only the width grows, 100 to 101, while the height is halved; enlarging in one direction is
    // enough to be refused.
    const std::vector<JpegPart> enlarged{{0, 0, 100, 100, 101, 50}};
    // This request is one the picture could satisfy, so the failures it is used for come from the
    // bytes and not from the part.
    const std::vector<JpegPart> fine{{0, 0, 480, 320, 48, 32}};
    EXPECT_FALSE(DecodeJpegParts(file, outside));
    EXPECT_FALSE(DecodeJpegParts(file, enlarged));
    EXPECT_FALSE(DecodeJpegParts("not a jpeg at all", fine));
    EXPECT_FALSE(DecodeJpegParts(file.substr(0, 200), fine));
}

// Every way of decoding pauses, if the thread asks, after each row it
// gives, and stops there if the pause gives it up; a pause set for a scope
// is gone after it.
TEST(DecodeJpeg, EveryDecodePausesBetweenRowsWhereTheThreadAsks) {
    const std::string file = testing::MakeScannedPageJpeg(480, 320, 5);
    const std::vector<JpegPart> halves{{0, 0, 240, 320, 30, 40}, {240, 0, 480, 320, 30, 40}};  // 1/4: 80 rows
    struct Case {
        const char* name;
        std::function<bool()> decode;
        // Counts the rows the JPEG decoder delivers, not the rows of the result. Shrinking to a
        // tenth gives 32 rows, but they are averaged from a quarter-scale decode of 320 / 4 = 80.
        int rows;
    };
    const Case cases[] = {
        {"whole", [&] { TBitmap b; return DecodeJpeg(file, b).ok(); }, 320},
        {"DCT-scaled", [&] { TBitmap b; return DecodeJpeg(file, b, 2).ok(); }, 160},
        {"shrunk", [&] { TBitmap b; return DecodeJpegShrunk(file, b, 0.1, 0.1).ok(); }, 80},
        {"in parts", [&] { return DecodeJpegParts(file, halves).ok(); }, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int pauses = 0;
        {
            // The inner block bounds the pause's life: it is in force for the decode below and
            // gone at the closing brace.
            const TDecodePauseScope counting([&pauses] {
                ++pauses;
                return true;
            });
            ASSERT_TRUE(c.decode());
        }
        EXPECT_EQ(pauses, c.rows);
        // Decodes once more outside the block; the unchanged count shows that the pause was
        // removed with its scope.
        ASSERT_TRUE(c.decode());
        EXPECT_EQ(pauses, c.rows);
        // A pause that gives the decode up ends it there, failing.
        pauses = 0;
        {
            // Answers true nine times and false on the tenth call. A count that stays at 10
            // afterwards shows that no further row was asked about once the decode was given up.
            const TDecodePauseScope givingUp([&pauses] { return ++pauses < 10; });
            EXPECT_FALSE(c.decode());
        }
        EXPECT_EQ(pauses, 10);
    }
}

// Damaged files may be refused, so either outcome passes as long as it is consistent: a decoded
// picture has the size JpegSize reports, and a refusal gives a reason.
TEST(DecodeJpeg, HandlesThePublicCorpusWithoutCrashing) {
    const fs::path corpus = fs::path(FOLIVO_TESTDATA_DIR) / "jpeg";
    // The corpus is optional test data, so its absence skips the test instead of failing it.
    if (!fs::exists(corpus)) GTEST_SKIP() << "the JPEG corpus is absent: " << corpus;
    int decoded = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(corpus)) {
        std::string ext = entry.path().extension().string();
        // The comparison is exact, so files with an upper-case extension are passed over.
        if (ext != ".jpg" && ext != ".jpeg") continue;
        SCOPED_TRACE(entry.path().string());
        std::string file = *ReadFileContents(entry.path());
        std::string name = entry.path().filename().string();
        TBitmap bitmap;
        Status status = DecodeJpeg(file, bitmap);
        Result<std::pair<int, int>> size = JpegSize(file);
        if (status) {
            ++decoded;
            ASSERT_TRUE(size);
            EXPECT_EQ(bitmap.Width(), size->first);
            EXPECT_EQ(bitmap.Height(), size->second);
        } else {
            EXPECT_FALSE(status.error().message.empty());
        }
        // Whole, well-formed photographs must decode.
        if (name.starts_with("peacock.") && name.find("truncated") == std::string::npos &&
            name.find("scan") == std::string::npos) {
            EXPECT_TRUE(status) << status.error().message;
        }
    }
    // Guards against a run that proves nothing, with an almost empty corpus or a decoder that
    // refuses nearly all of it: at least 11 files must decode.
    EXPECT_GT(decoded, 10);
}

// Words of two or more ASCII letters in a reason, other than the names of
// the format and its markers: left-over English.
std::vector<std::string> EnglishWords(const std::string& reason) {
    // Compared with case and as whole words, so a new marker or field name that appears in a
    // reason has to be added here or it counts as English.
    static const std::set<std::string> names = {"JPEG", "SOF", "SOS", "SOI", "DHT", "DQT", "DAC",
                                                "DCT", "IDCT", "DNL", "Ss", "Se", "Ah", "Al", "libjpeg"};
    std::vector<std::string> words;
    std::string word;
    bool afterDigit = false;  // "0x89" is a number
    // Runs one step past the end, where a space is supplied, so that a word at the very end of the
    // reason is still closed and checked.
    for (std::size_t i = 0; i <= reason.size(); ++i) {
        const char c = i < reason.size() ? reason[i] : ' ';
        // The cast matters because the bytes of Japanese text can be negative as char, which
        // isalpha does not accept.
        if (std::isalpha(static_cast<unsigned char>(c)) && !afterDigit) {
            word += c;
            continue;
        }
        if (word.size() >= 2 && !names.count(word)) words.push_back(word);
        word.clear();
        // Once a digit is seen, the flag holds through the letters and digits that follow and
        // drops at the next other character. In "0x89" the x is therefore no word, while in "SOF0"
        // the letters come first and are looked up as SOF.
        afterDigit = std::isalnum(static_cast<unsigned char>(c)) && (afterDigit || std::isdigit(static_cast<unsigned char>(c)));
    }
    return words;
}

// Starts from one valid JPEG and alters single fields, so each case reaches a different refusal.
// All reasons must be free of English words, and two are also compared in full.
TEST(DecodeJpeg, ReasonsAreJapanese) {
    const std::string good = testing::MakeJpeg(16, 8, [](int, int) { return 0x808080u; });
    // The frame header's marker and precision byte.
    const std::size_t sof = good.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    std::string lossless = good, twelveBits = good, badHuffman = good;
    // Changes the marker from baseline, FF C0, to FF C3, which declares a lossless frame; the rest
    // of the file is untouched.
    lossless[sof + 1] = '\xC3';
    // Two marker bytes and two length bytes come before the sample precision, hence the offset of
    // 4.
    twelveBits[sof + 4] = 12;
    const std::size_t dht = good.find("\xFF\xC4");
    ASSERT_NE(dht, std::string::npos);
    // Skips the marker, the length and the table's class and number, 2 + 2 + 1 bytes, to reach the
    // 16 counts of codes by length. Overwriting in place keeps the file's length the same.
    badHuffman.replace(dht + 5, 16, std::string(16, '\xFF'));  // more codes than lengths allow
    struct Case {
        const char* what;
        std::string bytes;
        // Null where only the language is checked.
        const char* reason;  // the whole reason, where it is one to pin down
    };
    const std::vector<Case> cases = {
        {"an empty file", "", "JPEG ファイルを読めません: ファイルが空です"},
        {"a PNG", testing::MakePng(4, 4, [](int, int) { return 0u; }),
         "JPEG ファイルを読めません: JPEG ファイルではありません: 先頭が 0x89 0x50 です"},
        {"text", "not a picture", nullptr},
        {"a lossless JPEG", lossless, nullptr},
        {"12-bit samples", twelveBits, nullptr},
        {"a broken Huffman table", badHuffman, nullptr},
        {"the header alone", good.substr(0, sof + 4), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBitmap bitmap;
        Status status = DecodeJpeg(c.bytes, bitmap);
        ASSERT_FALSE(status);
        if (c.reason) {
            EXPECT_EQ(status.error().message, c.reason);
        }
        EXPECT_EQ(EnglishWords(status.error().message), std::vector<std::string>{}) << status.error().message;
    }
}

// Goes by the name alone, as none of these files exist. The longer extension "jpeg" is left to the
// plug-ins, and a dot in a folder's name does not count as an extension.
TEST(PictureFile, ChoosesTheDecoderByExtensionWithoutRegardToCase) {
    EXPECT_EQ(PictureDecoderFor("d:\\a\\P.JPG"), PictureDecoder::Jpeg);
    EXPECT_EQ(PictureDecoderFor("d:\\a\\p.Jpg"), PictureDecoder::Jpeg);
    EXPECT_EQ(PictureDecoderFor("d:\\a\\p.BMP"), PictureDecoder::Bmp);
    EXPECT_EQ(PictureDecoderFor("d:\\a\\p.jpeg"), PictureDecoder::PlugIn);
    EXPECT_EQ(PictureDecoderFor("d:\\a\\p.png"), PictureDecoder::PlugIn);
    EXPECT_EQ(PictureDecoderFor("d:\\a.jpg\\p"), PictureDecoder::PlugIn);
}

TEST(PictureFile, ReportsMissingDecodedAndUndecodedFiles) {
    TempTree tree;
    tree.File("Pages/p1.BMP", Bmp(1, 1, 24, 0, "", std::string("\x10\x20\x30\0", 4)));
    tree.File("Pages/p2.png", "not really a png");
    tree.File("Pages/p3.jpg", "not a jpeg");
    DriveMap map;
    map.Set('D', tree.Root());
    // LoadPictureFile is given no drive map, so the mapping has to be in place first and stay
    // alive until the last load below.
    ScopedDriveMap drives(std::move(map));
    // No plug-in is loaded into it, so the PNG has nothing to fall back on and must come back as
    // Undecoded with a reason.
    TSusiePlugIn noPlugIns;
    TBitmap bitmap;

    EXPECT_EQ(LoadPictureFile("d:\\pages\\p0.bmp", noPlugIns, bitmap).outcome, PictureLoad::Missing);
    PictureLoad bmp = LoadPictureFile("d:\\pages\\p1.bmp", noPlugIns, bitmap);
    EXPECT_EQ(bmp.outcome, PictureLoad::Decoded);
    // The file stores blue first, so the bytes 10 20 30 are red 0x30, green 0x20, blue 0x10.
    EXPECT_EQ(bitmap.Pixel(0, 0), Rgb(0x30, 0x20, 0x10));
    PictureLoad png = LoadPictureFile("d:\\pages\\p2.png", noPlugIns, bitmap);
    EXPECT_EQ(png.outcome, PictureLoad::Undecoded);
    EXPECT_FALSE(png.reason.empty());
    EXPECT_EQ(LoadPictureFile("d:\\pages\\p3.jpg", noPlugIns, bitmap).outcome, PictureLoad::Undecoded);
    // A folder exists under this path but is no file, and counts as Missing just as an absent name
    // does.
    EXPECT_EQ(LoadPictureFile("d:\\pages", noPlugIns, bitmap).outcome, PictureLoad::Missing);
}

// Checks the fallback from both built-in decoders, with contents that match neither extension. The
// mode stored in each XYZ file decides whether the plug-in decodes or refuses it.
TEST(PictureFile, AJpgOrBmpOurDecodersCannotReadGoesToThePlugIns) {
    TempTree tree;
    // XYZ pictures under the wrong names, one the plug-in decodes and one
    // it refuses.
    auto xyz = [](uint8_t mode) {
        // Red depends on the column, so pixel 1 has red 101 and a swapped or repeated pixel would
        // show.
        std::vector<uint8_t> file = xyz_make_file(mode, 2, 1, [](int x, int) {
            return XyzColor{static_cast<uint8_t>(100 + x), 20, 30};
        });
        return std::string(file.begin(), file.end());
    };
    tree.File("Pages/good.jpg", xyz(XYZ_MODE_DECODE));
    tree.File("Pages/good.BMP", xyz(XYZ_MODE_DECODE));
    tree.File("Pages/refused.jpg", xyz(XYZ_MODE_FAIL));
    tree.File("Pages/refused.bmp", xyz(XYZ_MODE_FAIL));
    tree.File("Pages/real.jpg", testing::MakeJpeg(64, 32, [](int, int) { return 0x808080u; }));
    fs::create_directories(tree.Root() / "Plug-in");
    // The plug-in is copied into the tree because it is loaded through a path on the mapped drive,
    // in a folder whose name differs in case on disk.
    fs::copy_file(fs::path(FOLIVO_TEST_PLUGIN_DIR) / "xyz/xyz.spi", tree.Root() / "Plug-in/xyz.spi");
    DriveMap map;
    map.Set('D', tree.Root());
    ScopedDriveMap drives(std::move(map));
    TSusiePlugIn plugIns;
    ASSERT_EQ(plugIns.LoadPlugIns("d:\\plug-in\\*.spi"), 1);

    for (const char* path : {"d:\\pages\\good.jpg", "d:\\pages\\good.bmp"}) {
        SCOPED_TRACE(path);
        TBitmap bitmap;
        // Asks for half size, yet the pixel at column 1 must still be there: a picture from the
        // plug-in comes at its full 2 x 1.
        PictureLoad load = LoadPictureFile(path, plugIns, bitmap, 2);
        ASSERT_EQ(load.outcome, PictureLoad::Decoded) << load.reason;
        EXPECT_EQ(bitmap.Pixel(1, 0), Rgb(101, 20, 30));
        EXPECT_EQ(load.fullWidth, 2);
        EXPECT_EQ(load.fullHeight, 1);
    }

    // When the plug-ins fail too, the reason is still our decoder's.
    TBitmap kept(3, 3);
    PictureLoad jpg = LoadPictureFile("d:\\pages\\refused.jpg", plugIns, kept);
    EXPECT_EQ(jpg.outcome, PictureLoad::Undecoded);
    EXPECT_NE(jpg.reason.find("JPEG"), std::string::npos) << jpg.reason;
    PictureLoad bmp = LoadPictureFile("d:\\pages\\refused.bmp", plugIns, kept);
    EXPECT_EQ(bmp.outcome, PictureLoad::Undecoded);
    EXPECT_NE(bmp.reason.find("BMP"), std::string::npos) << bmp.reason;
    EXPECT_EQ(kept.Width(), 3);

    // A real JPEG decoded at a fraction still reports its full size.
    TBitmap half;
    // The halved bitmap is 32 wide, while the load reports 64 x 32, so a caller can still learn
    // the true size from a reduced decode.
    PictureLoad real = LoadPictureFile("d:\\pages\\real.jpg", plugIns, half, 2);
    ASSERT_EQ(real.outcome, PictureLoad::Decoded);
    EXPECT_EQ(half.Width(), 32);
    EXPECT_EQ(real.fullWidth, 64);
    EXPECT_EQ(real.fullHeight, 32);
}

}  // namespace
}  // namespace folivo
