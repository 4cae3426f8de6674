/*
 * Checks that a bitmap's header and pixel block are measured before a pixel is read, and that the
 * pixels then get the right colours. Info builds a header block, CheckDib turns it into a layout
 * if the header and both block sizes hold together, and SetDIBits reads the pixels by that layout.
 * SetDIBits is given no size of its own, so the size passed to CheckDib must be that of the block
 * read later.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/plugin/DibBits.h"
#include "folivo_spi.h"

namespace folivo {
namespace {

// tableBytes is the room really present after the header and clrUsed is what the header claims;
// they are set apart so that a case can make them disagree. The table bytes start as zero.
std::vector<uint8_t> Info(int32_t width, int32_t height, uint16_t bits, uint32_t clrUsed = 0,
                          std::size_t tableBytes = 0, uint32_t compression = SPI_RGB) {
    SpiBitmapInfoHeader h{};
    h.size = sizeof h;
    h.width = width;
    h.height = height;
    h.planes = 1;
    h.bitCount = bits;
    h.compression = compression;
    h.clrUsed = clrUsed;
    std::vector<uint8_t> block(sizeof h + tableBytes);
    std::memcpy(block.data(), &h, sizeof h);
    return block;
}

// Rows are padded to 4 bytes: three 24-bit pixels take 9 bytes, padded to 12, so two rows need 24
// and 23 is refused. In 8-bit images clrUsed 0 means 256 colours of 4 bytes, hence 1024. The
// too-wide and too-many-pixels cases bring all the bytes they need, so only the limits can refuse
// them. The most negative height has no positive counterpart in 32 bits.
TEST(CheckDib, RefusesEverySizeThatWouldReadOutsideTheBlocks) {
    struct Case {
        const char* what;
        std::vector<uint8_t> info;
        std::size_t bitsSize;
        bool ok;
    } cases[] = {
        {"24-bit 3x2, rows padded to 12 bytes", Info(3, 2, 24), 12 * 2, true},
        {"rows one byte short", Info(3, 2, 24), 12 * 2 - 1, false},
        {"top-down", Info(3, -2, 24), 24, true},
        {"zero width", Info(0, 2, 24), 16, false},
        {"negative width", Info(-3, 2, 24), 16, false},
        {"zero height", Info(3, 0, 24), 16, false},
        {"most negative height", Info(3, INT32_MIN, 24), 16, false},
        {"too wide", Info(40000, 1, 24), 120000, false},
        {"too many pixels", Info(32768, 32768, 1), std::size_t{32768} * 4096, false},
        {"8-bit, full table", Info(2, 1, 8, 0, 1024), 4, true},
        {"8-bit, table cut short", Info(2, 1, 8, 0, 1020), 4, false},
        {"8-bit, 300 colours", Info(2, 1, 8, 300, 1200), 4, false},
        {"8-bit, 2 colours", Info(2, 1, 8, 2, 8), 4, true},
        {"bit count 2", Info(2, 1, 2, 0, 16), 4, false},
        {"run-length compressed", Info(2, 1, 8, 0, 1024, 1), 4, false},
        {"bit fields without masks", Info(2, 1, 32, 0, 0, SPI_BITFIELDS), 8, false},
        {"bit fields with 24 bits", Info(2, 1, 24, 0, 12, SPI_BITFIELDS), 8, false},
        {"header block too small", std::vector<uint8_t>(20), 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CheckDib(c.info.data(), c.info.size(), c.bitsSize).has_value(), c.ok);
    }
    // A null header block is refused even when a size is claimed for it.
    EXPECT_FALSE(CheckDib(nullptr, 100, 100));
}

TEST(SetDIBits, ReadsBitFieldsAndOutOfTableIndexesAsBlack) {
    std::vector<uint8_t> info = Info(2, 1, 16, 0, 12, SPI_BITFIELDS);
    const uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};  // 5-6-5
    // The three masks follow the 40-byte header directly.
    std::memcpy(info.data() + 40, masks, 12);
    std::optional<DibLayout> layout = CheckDib(info.data(), info.size(), 4);
    ASSERT_TRUE(layout);
    // Pixels are little-endian: 00 F8 is 0xF800, all five red bits, which must widen from 31 to
    // 255.
    const uint8_t bits[4] = {0x00, 0xF8, 0xE0, 0x07};  // pure red, pure green
    TBitmap bitmap(2, 1);
    SetDIBits(*layout, bits, bitmap);
    EXPECT_EQ(bitmap.Pixel(0, 0), Rgb(255, 0, 0));
    EXPECT_EQ(bitmap.Pixel(1, 0), Rgb(0, 255, 0));

    std::vector<uint8_t> palette = Info(2, 1, 8, 1, 4);
    // Table entries are stored blue, green, red, so 10, 20, 30 is read as Rgb(30, 20, 10).
    palette[40] = 10, palette[41] = 20, palette[42] = 30;
    layout = CheckDib(palette.data(), palette.size(), 4);
    ASSERT_TRUE(layout);
    // The table has one colour, so index 7 lies outside it. The last two bytes only pad the row.
    // The bitmap is reused, and its second pixel was green, so black there proves it was written.
    const uint8_t indexes[4] = {0, 7, 0, 0};
    SetDIBits(*layout, indexes, bitmap);
    EXPECT_EQ(bitmap.Pixel(0, 0), Rgb(30, 20, 10));
    EXPECT_EQ(bitmap.Pixel(1, 0), Rgb(0, 0, 0));
}

TEST(SetDIBits, ScalesWideBitFieldsWithoutOverflow) {
    // A channel as wide as the pixel: its full value is 255, half of it 128.
    struct Case {
        uint32_t red, green, blue;
        uint32_t pixel;
        uint32_t expected;
    };
    // In the second case 0x80000000 * 255 / 0xFFFFFFFF is just over 127.5 and rounds to 128; the
    // product does not fit 32 bits, so the scaling needs a wider type.
    const Case cases[] = {
        {0xFFFFFFFF, 0x1, 0x1, 0xFFFFFFFF, Rgb(255, 255, 255)},
        {0xFFFFFFFF, 0x1, 0x1, 0x80000000, Rgb(128, 0, 0)},
        {0xFFFFFF00, 0xFF, 0x1, 0xFFFFFF00, Rgb(255, 0, 0)},
        {0x3FF00000, 0x000FFC00, 0x000003FF, 0x3FFFFFFF, Rgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixel);
        std::vector<uint8_t> info = Info(1, 1, 32, 0, 12, SPI_BITFIELDS);
        const uint32_t masks[3] = {c.red, c.green, c.blue};
        std::memcpy(info.data() + 40, masks, 12);
        std::optional<DibLayout> layout = CheckDib(info.data(), info.size(), 4);
        ASSERT_TRUE(layout);
        TBitmap bitmap(1, 1);
        // One 32-bit pixel is a whole row of 4 bytes, so the number itself serves as the pixel
        // block.
        SetDIBits(*layout, &c.pixel, bitmap);
        EXPECT_EQ(bitmap.Pixel(0, 0), c.expected);
    }
}

}  // namespace
}  // namespace folivo
