// The size of a JPEG or bitmap read from its header must be the size a full
// decode gives, and a header our decoders would refuse must not give one.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "TempTree.h"
#include "TestImages.h"
#include "core/fs/AtomicFile.h"
#include "core/image/BmpDecoder.h"
#include "core/image/JpegDecoder.h"
#include "core/image/PictureSize.h"

namespace folivo {
namespace {

namespace fs = std::filesystem;
using testing::ScopedDriveMap;
using testing::TempTree;

// Neither product is masked to a byte, so y = 37 gives 259 and its ninth bit lands in the field x
// uses. The tests here compare sizes and never colours, so the exact shade does not matter.
std::uint32_t Shade(int x, int y) { return static_cast<std::uint32_t>((x * 3) << 16 | (y * 7) << 8 | 0x20); }

// A JPEG whose frame header comes after application segments of this
// length: past the first few KiB with one of 10000 bytes, past the first
// 64 KiB with two of 40000.
std::string JpegWithPreamble(int width, int height, int segments, std::size_t length) {
    const std::string plain = testing::MakeJpeg(width, height, Shade);
    std::string preamble;
    for (int i = 0; i < segments; ++i) {
        // FF E9 is an application marker. The two bytes after it hold the segment's length, high
        // byte first, so 10000 is written 27 10 and no length above 65535 can be given.
        preamble += "\xFF\xE9";
        preamble += static_cast<char>(length >> 8);
        preamble += static_cast<char>(length & 0xFF);
        // A segment's length counts its own two bytes but not the marker: 10000 leaves 9998 bytes
        // of filler. One byte more or less and a reader stepping from segment to segment would
        // miss the next marker.
        preamble += std::string(length - 2, 'x');
    }
    // The start-of-image marker, two bytes, has to stay first, so the segments go in right behind
    // it.
    return plain.substr(0, 2) + preamble + plain.substr(2);
}

// The bitmap with its rows stored top-down: the height field negated.
std::string TopDown(std::string bmp) {
    // The height is a signed 32-bit field 8 bytes into the info header, which itself starts at 14,
    // hence offset 22. The rows are not reordered: the picture turns upside down, but its size
    // stays the same.
    std::int32_t height = 0;
    std::memcpy(&height, bmp.data() + 22, 4);
    height = -height;
    std::memcpy(bmp.data() + 22, &height, 4);
    return bmp;
}

// Changes only the field at offset 30, not the pixels: 1 declares 8-bit run lengths, 3 bit fields
// and 4 an embedded JPEG.
std::string WithCompression(std::string bmp, std::uint32_t compression) {
    std::memcpy(bmp.data() + 30, &compression, 4);
    return bmp;
}

// Sets the depth at offset 28 and the number of palette colours at 46, where 0 means all that the
// depth allows, 256 here. No palette is inserted and the pixel offset is left alone.
std::string EightBitsWithColours(std::string bmp, std::uint32_t colours) {
    const std::uint16_t eight = 8;
    std::memcpy(bmp.data() + 28, &eight, 2);
    std::memcpy(bmp.data() + 46, &colours, 4);
    return bmp;
}

// Overwrites four bytes in place and never grows the string, so at + 4 must not pass its end. The
// bytes go in the machine's own order, which has to be little-endian to match the format.
void Put32At(std::string& bmp, std::size_t at, std::uint32_t value) { std::memcpy(bmp.data() + at, &value, 4); }

// Eight bits a pixel, run-length encoded, zero pixels wide.
std::string NoWidthRle(std::string bmp) {
    // Depth 8 and compression 1 belong together, which leaves the width, at offset 18, as the
    // field under test.
    bmp = WithCompression(EightBitsWithColours(bmp, 0), 1);
    Put32At(bmp, 18, 0);
    return bmp;
}

// A 4 × 4 bitmap with the given depth and colour count, its pixel block
// large enough for any depth.
std::string FourByFour(std::uint16_t bits, std::uint32_t colours = 0) {
    // Four rows of 12 bytes are 48; with 64 more there are 112, while 32 bits a pixel needs 4 × 16
    // = 64. The file's length, at offset 2, is then written again to count the added bytes.
    std::string bmp = testing::MakeBmp24(4, 4, Shade) + std::string(64, '\0');
    std::memcpy(bmp.data() + 28, &bits, 2);
    Put32At(bmp, 46, colours);
    Put32At(bmp, 2, static_cast<std::uint32_t>(bmp.size()));
    return bmp;
}

// The same with bit-field compression and its three masks after the header.
std::string BitFields(std::uint16_t bits, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    // FourByFour has already recorded a length, but the masks make the file 12 bytes longer, so
    // both the pixel offset at 10 and the length at 2 must be set after the insertion. The pixels
    // then start at 66 instead of 54.
    std::string bmp = FourByFour(bits);
    Put32At(bmp, 30, 3);
    std::string masks(12, '\0');
    Put32At(masks, 0, red), Put32At(masks, 4, green), Put32At(masks, 8, blue);
    bmp.insert(54, masks);
    Put32At(bmp, 10, 54 + 12);
    Put32At(bmp, 2, static_cast<std::uint32_t>(bmp.size()));
    return bmp;
}

class PictureSizeTest : public ::testing::Test, protected testing::DriveETree {};

TEST_F(PictureSizeTest, HeaderGivesTheSizeOfAFullDecode) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The widths make row padding count: 1201 pixels are 3603 bytes, stored as 3604, and 13 pixels
    // are 39, stored as 40. The two long segments take 80004 bytes with their markers, which puts
    // the frame header past 64 KiB.
    const std::vector<Case> cases = {
        {"plain.jpg", testing::MakeJpeg(1201, 900, Shade)},
        {"UPPER.JPG", testing::MakeJpeg(33, 17, Shade)},
        {"preamble.jpg", JpegWithPreamble(64, 48, 1, 10000)},
        {"longpreamble.jpg", JpegWithPreamble(64, 48, 2, 40000)},
        {"bottomup.bmp", testing::MakeBmp24(1201, 9, Shade)},
        {"topdown.bmp", TopDown(testing::MakeBmp24(13, 7, Shade))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Put(c.name, c.bytes);
        TBitmap decoded;
        // The search is case-sensitive and takes everything without ".bmp" for a JPEG, UPPER.JPG
        // included. A new bitmap case needs its extension in lower case here.
        const bool jpeg = std::string(c.name).find(".bmp") == std::string::npos;
        ASSERT_TRUE(jpeg ? DecodeJpeg(c.bytes, decoded) : DecodeBmp(c.bytes, decoded));
        Result<TPictureSize> size = ReadPictureSize(path);
        ASSERT_TRUE(size) << size.error().message;
        EXPECT_EQ(*size, (TPictureSize{decoded.Width(), decoded.Height()}));
    }
}

TEST_F(PictureSizeTest, RefusesWhatTheDecodersWouldRefuse) {
    const std::string bmp = testing::MakeBmp24(40, 30, Shade);
    const std::string png = testing::MakePng(8, 8, Shade);
    struct Case {
        const char* what;
        std::string path;
    };
    // Put runs while the table is built, so the files are all there before the first is read, and
    // two cases must not share a name. A row of the 40-pixel bitmap is 120 bytes: cutting 200
    // removes the last row and 80 bytes of the one before. The cut at 30 ends the file just ahead
    // of the compression field.
    const std::vector<Case> cases = {
        {"a bitmap missing its last rows", Put("short.bmp", bmp.substr(0, bmp.size() - 200))},
        {"a bitmap cut inside its header", Put("cut.bmp", bmp.substr(0, 30))},
        {"a PNG under a JPEG name", Put("png.jpg", png)},
        {"a PNG under a bitmap name", Put("png.bmp", png)},
        {"text under a JPEG name", Put("text.jpg", "not a picture")},
        {"a bitmap holding a JPEG", Put("jpeg.bmp", WithCompression(bmp, 4))},
        {"a palette of more than 256 colours", Put("palette.bmp", EightBitsWithColours(bmp, 1000))},
        {"a JPEG one pixel wider than any decoder takes", Put("wide.jpg", testing::MakeJpeg(32769, 1, Shade))},
        {"a run-length bitmap with no width", Put("nowidth.bmp", NoWidthRle(bmp))},
        {"an empty file", Put("empty.jpg", "")},
        {"a name only the plug-ins read", Put("p.png", png)},
        {"no such file", "e:\\gone.jpg"},
    };
    for (const Case& c : cases) {
        Result<TPictureSize> size = ReadPictureSize(c.path);
        ASSERT_FALSE(size) << c.what;
        EXPECT_FALSE(size.error().message.empty()) << c.what;
    }
}

// Every bitmap the decoder refuses gets no size from its header, or the
// book would gain a page nothing can show.
TEST_F(PictureSizeTest, BitmapHeaderAndDecoderAgree) {
    struct Case {
        const char* what;
        std::string bytes;
        bool decodes;
    };
    // The masks 0xF800, 0x07E0 and 0x001F split 16 bits into 5, 6 and 5. 0xF0F0 is two runs of
    // ones with four zeros between them. One bit can number two colours and four bits sixteen, so
    // 4 and 17 are the counts that go too far.
    const std::vector<Case> cases = {
        {"16-bit fields", BitFields(16, 0xF800, 0x07E0, 0x001F), true},
        {"32-bit fields", BitFields(32, 0xFF0000, 0xFF00, 0xFF), true},
        {"1-bit fields", BitFields(1, 0xF800, 0x07E0, 0x001F), false},
        {"4-bit fields", BitFields(4, 0xF800, 0x07E0, 0x001F), false},
        {"8-bit fields", BitFields(8, 0xE0, 0x1C, 0x03), false},
        {"24-bit fields", BitFields(24, 0xFF0000, 0xFF00, 0xFF), false},
        {"a blue mask of zero", BitFields(16, 0xF800, 0x07E0, 0), false},
        {"a red mask of zero", BitFields(32, 0, 0xFF00, 0xFF), false},
        {"a mask with a gap", BitFields(32, 0xFF0000, 0xF0F0, 0xFF), false},
        {"1 bit with four colours", FourByFour(1, 4), false},
        {"1 bit with two colours", FourByFour(1, 2), true},
        {"4 bits with 17 colours", FourByFour(4, 17), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBitmap decoded;
        Status status = DecodeBmp(c.bytes, decoded);
        // error() is asked for only on failure; the empty text stands in when the decode succeeded
        // but was expected to fail.
        ASSERT_EQ(status.ok(), c.decodes) << (status ? "" : status.error().message);
        // Each case overwrites the same file, so it must be read before the next one is put there.
        Result<TPictureSize> size = ReadPictureSize(Put("agree.bmp", c.bytes));
        ASSERT_EQ(size.ok(), c.decodes) << (size ? "" : size.error().message);
        if (size) EXPECT_EQ(*size, (TPictureSize{decoded.Width(), decoded.Height()}));
    }
}

TEST(BmpHeaderSize, ReadsEveryHeaderForm) {
    // OS/2 header: 16-bit sides. Bits at 26 + 3 × 2 palette bytes.
    std::string os2 = "BM";
    // Appends the lowest byte first, as the format stores numbers: 300 in two bytes becomes 2C 01.
    const auto put = [](std::string& s, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s += static_cast<char>(v >> (8 * i));
    };
    // The file length is left at zero, and the size must be given all the same. The pixel offset
    // is 32: 14 bytes of file header, 12 of OS/2 header and 6 of palette.
    put(os2, 0, 4), put(os2, 0, 4), put(os2, 14 + 12 + 6, 4);
    put(os2, 12, 4), put(os2, 300, 2), put(os2, 2, 2), put(os2, 1, 2), put(os2, 1, 2);
    os2 += std::string(6, '\0');
    // At one bit a pixel, 300 pixels take 38 bytes, padded to 40 a row.
    os2 += std::string(40 * 2, '\0');
    Result<TPictureSize> size = BmpHeaderSize(os2, os2.size());
    ASSERT_TRUE(size) << size.error().message;
    EXPECT_EQ(*size, (TPictureSize{300, 2}));
    TBitmap decoded;
    ASSERT_TRUE(DecodeBmp(os2, decoded));
    EXPECT_EQ(decoded.Width(), 300);

    // Run-length data need not fill the picture; a top-down RLE picture is
    // refused, as the decoder refuses it.
    std::string rle = testing::MakeBmp24(4, 4, Shade).substr(0, 54);
    std::uint16_t eight = 8;
    std::uint32_t rle8 = 1;
    std::memcpy(rle.data() + 28, &eight, 2);
    std::memcpy(rle.data() + 30, &rle8, 4);
    // The palette is 256 entries of four bytes, and 00 01 is the end-of-bitmap code, so the data
    // draws no pixel at all. The explicit length of 2 is needed because the literal starts with a
    // zero byte, which would otherwise end it.
    rle += std::string(4 * 256, '\0') + std::string("\x00\x01", 2);
    std::uint32_t offset = 54 + 1024;
    std::memcpy(rle.data() + 10, &offset, 4);
    EXPECT_TRUE(BmpHeaderSize(rle, rle.size()));
    EXPECT_TRUE(DecodeBmp(rle, decoded));
    EXPECT_FALSE(BmpHeaderSize(TopDown(rle), rle.size()));
}

TEST(JpegHeaderSize, AgreesWithTheDecoderOnThePublicCorpus) {
    const fs::path corpus = fs::path(FOLIVO_TESTDATA_DIR) / "jpeg";
    if (!fs::exists(corpus)) GTEST_SKIP() << "the JPEG corpus is absent: " << corpus;
    int compared = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(corpus)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".jpg" && ext != ".jpeg") continue;
        SCOPED_TRACE(entry.path().string());
        const std::string file = *ReadFileContents(entry.path());
        TBitmap decoded;
        // A file the decoder refuses is passed over: this test compares sizes only where there is
        // a full decode to compare with.
        if (!DecodeJpeg(file, decoded)) continue;
        Result<TPictureSize> size = JpegHeaderSize(file);
        ASSERT_TRUE(size) << size.error().message;
        EXPECT_EQ(*size, (TPictureSize{decoded.Width(), decoded.Height()}));
        ++compared;
    }
    // Without a minimum the test would pass even if every file had been skipped. Eleven
    // comparisons are the fewest that satisfy it.
    EXPECT_GT(compared, 10);
}

}  // namespace
}  // namespace folivo
