// The size of an AVIF, HEIF or JPEG XL picture read from its header must be
// the size our plug-ins decode it at, upright; a header that does not give
// it, or gives a picture over the caps, must not give one.

#include <gtest/gtest.h>

#include <filesystem>

#include "TempTree.h"
#include "cli_tools.h"
#include "core/image/HeifHeader.h"
#include "core/image/JxlHeader.h"
#include "core/image/PictureFile.h"
#include "core/image/PictureSize.h"
#include "core/plugin/SusiePlugIn.h"
#include "encoders.h"

namespace folivo {
namespace {

using testing::ScopedDriveMap;
using testing::TempTree;

// An opaque PNG whose red follows x and green follows y, so the picture is not symmetrical. The
// values wrap at 256: x = 37 gives 259, stored as 3.
Bytes Gradient(int width, int height) {
    std::vector<Rgba> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back({uint8_t(x * 7), uint8_t(y * 5), 90, 255});
    return encodePngRgba(width, height, pixels);
}

// One picture to encode with an outside tool, and the size it must have once any turn in its
// header is applied.
struct MadeFile {
    const char* name;
    const char* command;  // {in} a PNG, {out} the file
    int width, height;    // of the PNG
    int uprightWidth, uprightHeight;
};

// A quarter turn, --irot 1 or 3, swaps the upright sides, 37 × 21 becoming 21 × 37. The JPEG XL
// sizes differ on purpose in what a header can shorten: 64 × 48 and 48 × 32 have sides that are
// multiples of eight, 300 × 17 does not.
const MadeFile kMadeFiles[] = {
    {"plain.avif", "avifenc -l {in} {out}", 37, 21, 37, 21},
    {"turned.avif", "avifenc -l --irot 1 {in} {out}", 37, 21, 21, 37},
    {"turned-mirrored.avif", "avifenc -l --irot 3 --imir 0 {in} {out}", 37, 21, 21, 37},
    {"plain.heic", "heif-enc -q 70 {in} -o {out}", 38, 22, 38, 22},
    {"Upper.HEIF", "heif-enc -L {in} -o {out}", 40, 24, 40, 24},
    {"codestream.jxl", "cjxl {in} {out} -d 1", 300, 17, 300, 17},
    {"eighths.jxl", "cjxl {in} {out} -d 0", 64, 48, 64, 48},
    {"ratio.jxl", "cjxl {in} {out} -d 0", 48, 32, 48, 32},
    {"container.jxl", "cjxl {in} {out} -d 0 --container=1", 33, 530, 33, 530},
};

class NewFormatSizeTest : public ::testing::Test, protected testing::DriveETree {
protected:
    // The built plug-ins are loaded afresh for each test, as both tests decode through them.
    NewFormatSizeTest() { plugIns.LoadPlugInFolder(FOLIVO_PLUGIN_DIR); }

    TSusiePlugIn plugIns;
};

// The decode is checked against the table first, then the header's size against the decode. A
// header reader and a plug-in that disagree about a turn therefore fail here, even if each looks
// right alone.
TEST_F(NewFormatSizeTest, HeaderGivesTheSizeOfADecode) {
    for (const MadeFile& c : kMadeFiles) {
        SCOPED_TRACE(c.name);
        const Bytes file = runTool(c.command, Gradient(c.width, c.height), "in.png", "out");
        ASSERT_FALSE(file.empty());
        TBitmap decoded;
        ASSERT_EQ(plugIns.Decode(file.data(), file.size(), &decoded), TPlugInDecode::Decoded);
        EXPECT_EQ(decoded.Width(), c.uprightWidth);
        EXPECT_EQ(decoded.Height(), c.uprightHeight);
        const Result<TPictureSize> size = ReadPictureSize(Put(c.name, std::string(file.begin(), file.end())));
        ASSERT_TRUE(size) << size.error().message;
        EXPECT_EQ(*size, (TPictureSize{decoded.Width(), decoded.Height()}));
    }
}

// A damaged file of each format is shown as far as it decodes, or refused
// saying it is broken; never a crash, never another reason.
TEST_F(NewFormatSizeTest, DamagedFilesAreShownInPartOrSaidToBeBroken) {
    for (const MadeFile& c : kMadeFiles) {
        SCOPED_TRACE(c.name);
        const Bytes file = runTool(c.command, Gradient(c.width, c.height), "in.png", "out");
        ASSERT_FALSE(file.empty());
        for (const double kept : {0.9, 0.6, 0.3}) {
            // Cuts the file short and then changes one byte in the middle of what is left. Of 1000
            // bytes, 0.9 keeps 900 and alters byte 450; XOR with a value that is not zero cannot
            // leave the byte as it was.
            std::string damaged(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() * kept));
            damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5A);
            TBitmap bitmap;
            const PictureLoad load = LoadPictureFile(Put(c.name, damaged), plugIns, bitmap);
            if (load.outcome == PictureLoad::Decoded)
                EXPECT_FALSE(bitmap.Empty());
            else
                EXPECT_EQ(load.reason, "ファイルが壊れています") << kept;
        }
    }
}

// Codestream fields, least significant bit first.
class BitWriter {
public:
    // FBit counts across calls, so fields follow each other without padding and a new byte starts
    // at every eighth bit. After three zero bits, Put(199, 9) fills bits 3 to 11: 199 << 3 is
    // 0x638, stored as 38 06.
    void Put(std::uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i, ++FBit) {
            if (FBit % 8 == 0) FBytes.push_back('\0');
            if (value >> i & 1) FBytes.back() = static_cast<char>(FBytes.back() | 1 << (FBit % 8));
        }
    }
    std::string Bytes() const { return FBytes; }

private:
    std::string FBytes;
    int FBit = 0;
};

// A codestream's start: sides of 9-bit lengths and, when orientation is
// given, the metadata's orientation field.
std::string Codestream(std::uint32_t width, std::uint32_t height, int orientation, int sideChoice = 0) {
    // sideChoice picks the length of both side fields. Sides are stored less one, so 9 bits reach
    // 512; a side of 40000 needs choice 2, with 18 bits.
    static constexpr int kBits[] = {9, 13, 18, 30};
    BitWriter bits;
    bits.Put(0, 1);  // not a multiple of eight
    bits.Put(static_cast<std::uint32_t>(sideChoice), 2);
    bits.Put(height - 1, kBits[sideChoice]);
    bits.Put(0, 3);  // no ratio: the width follows
    bits.Put(static_cast<std::uint32_t>(sideChoice), 2);
    bits.Put(width - 1, kBits[sideChoice]);
    bits.Put(0, 1);  // not all default
    bits.Put(1, 1);  // extra fields
    // Orientations 1 to 8 are stored as 0 to 7, which just fill the three bits.
    bits.Put(static_cast<std::uint32_t>(orientation - 1), 3);
    // Zeros for a reader that goes on past the orientation, so that the data does not end right
    // after it.
    bits.Put(0, 16);
    return "\xFF\x0A" + bits.Bytes();
}

// Orientations 5 to 8 include a quarter turn, so 300 × 200 must come out as 200 × 300; 1 to 4 only
// mirror or turn by half.
TEST(JxlHeaderSize, OrientationsOnTheirSideSwapTheSides) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const Result<TPictureSize> size = JxlHeaderSize(Codestream(300, 200, orientation));
        ASSERT_TRUE(size) << size.error().message;
        EXPECT_EQ(*size, orientation > 4 ? (TPictureSize{200, 300}) : (TPictureSize{300, 200}));
    }
}

TEST(JxlHeaderSize, RefusesWhatItCannotRead) {
    const std::string whole = Codestream(300, 200, 1);
    // Three bytes are the two of the signature and one of fields, which ends inside the height.
    EXPECT_FALSE(JxlHeaderSize(whole.substr(0, 3)));
    EXPECT_FALSE(JxlHeaderSize(std::string("\x89PNG\r\n\x1a\n", 8)));
    // This header is complete and readable; it is the size itself that is refused, hence the check
    // of the message.
    const Result<TPictureSize> huge = JxlHeaderSize(Codestream(40000, 30000, 1, 2));
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().message, "画像の大きさが不正です");
}

// A box of ISO base media: size, type, body.
std::string Box(const char* type, const std::string& body) {
    // The size is big-endian and counts its own four bytes and the type's four, so type must be
    // four characters long. A one-byte body gives 00 00 00 09.
    const std::uint32_t size = static_cast<std::uint32_t>(body.size() + 8);
    return std::string{char(size >> 24), char(size >> 16), char(size >> 8), char(size)} + type + body;
}

std::string Be32(std::uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// A HEIF file's head whose primary item 1 has these properties.
std::string HeifHead(const std::vector<std::string>& properties) {
    // The table linking item 1 to its properties: version and flags, one entry, the item's number,
    // the count of properties. The explicit length of 2 keeps the zero byte, at which a plain
    // literal would end.
    std::string ipco, ipma = Be32(0) + Be32(1) + std::string("\0\x01", 2) + char(properties.size());
    for (std::size_t i = 0; i < properties.size(); ++i) {
        ipco += properties[i];
        // Properties are numbered from 1 in the order they stand in ipco, so both must be filled
        // in the same loop. The top bit marks the property as essential: two properties give 81
        // 82.
        ipma += char(0x80 | (i + 1));
    }
    const std::string meta = Be32(0) + Box("pitm", Be32(0) + std::string("\0\x01", 2)) +
                             Box("iprp", Box("ipco", ipco) + Box("ipma", ipma));
    return Box("ftyp", "heic" + Be32(0) + "mif1heic") + Box("meta", meta);
}

std::string Ispe(std::uint32_t width, std::uint32_t height) { return Box("ispe", Be32(0) + Be32(width) + Be32(height)); }

// An irot of 1 is a quarter turn and swaps the sides; 2 is a half turn and keeps them. The last
// case puts the turn before the size.
TEST(HeifHeaderSize, ReadsThePrimaryPicturesSizeTurned) {
    EXPECT_EQ(*HeifHeaderSize(HeifHead({Ispe(4032, 3024)})), (TPictureSize{4032, 3024}));
    EXPECT_EQ(*HeifHeaderSize(HeifHead({Ispe(4032, 3024), Box("irot", "\x01")})), (TPictureSize{3024, 4032}));
    EXPECT_EQ(*HeifHeaderSize(HeifHead({Box("irot", "\x02"), Ispe(4032, 3024)})), (TPictureSize{4032, 3024}));
}

TEST(HeifHeaderSize, RefusesWhatItCannotRead) {
    // The first 60 bytes end two bytes into the ipco box: ftyp takes 24, the start of meta 12,
    // pitm 14 and the iprp header 8, which makes 58.
    const std::string whole = HeifHead({Ispe(4032, 3024)});
    struct Case {
        const char* what;
        std::string head;
        const char* message;
    } cases[] = {
        {"cut before the properties", whole.substr(0, 60), "ヘッダーから大きさを読めません"},
        {"no size property", HeifHead({Box("irot", "\x01")}), "ヘッダーから大きさを読めません"},
        {"cut by a clean aperture", HeifHead({Ispe(64, 64), Box("clap", std::string(32, '\x01'))}),
         "ヘッダーから大きさを読めません"},
        {"over the caps", HeifHead({Ispe(40000, 30000)}), "画像の大きさが不正です"},
        {"empty", HeifHead({Ispe(0, 30)}), "画像の大きさが不正です"},
    };
    // The messages keep two failures apart: a header that yields no size, and one whose size was
    // read but is zero or over the caps.
    for (const Case& c : cases) {
        const Result<TPictureSize> size = HeifHeaderSize(c.head);
        ASSERT_FALSE(size) << c.what;
        EXPECT_EQ(size.error().message, c.message) << c.what;
    }
}

}  // namespace
}  // namespace folivo
