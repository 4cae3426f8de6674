// A book of today's pictures read in the real window: AVIF, JPEG XL and
// HEIF pages, a JPEG stored on its side with an EXIF orientation, and a
// PNG in Adobe RGB with its profile embedded. Each page must fill its half
// in the colour it means.

#include "BookFiles.h"
#include "FolivoFixture.h"
#include "cli_tools.h"
#include "colour_profiles.h"
#include "orientation_cases.h"

#include <zlib.h>

namespace realwindow {
namespace {

namespace fs = std::filesystem;

constexpr QRgb kRed = 0xD04040, kGreen = 0x40A040, kBlue = 0x4060D0, kYellow = 0xD0C040, kViolet = 0x8060C0;
// The PNG's stored colour in Adobe RGB, and the sRGB colour it stands for.
constexpr QRgb kAdobeStoredColour = 0x5A9FDA, kAdobeShown = 0x00A0DC;

std::string StringOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The formats' own encoders make the pages (tools/packages.sh installs them).
std::string Encoded(const char* command, QRgb colour, const char* file) {
    const std::string png = FlatPng(320, 480, colour);
    return StringOf(runTool(command, Bytes(png.begin(), png.end()), "in.png", file));
}

// A PNG with an iCCP chunk after its header.
std::string PngWithProfile(const std::string& png, const std::string& icc) {
    uLongf packedSize = compressBound(uLong(icc.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(icc.data()),
             uLong(icc.size()));
    packed.resize(packedSize);
    const std::string typed = std::string("iCCPAdobe RGB\0\0", 15) + packed;
    const std::size_t length = typed.size() - 4;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()));
    const std::string chunk = std::string{char(length >> 24), char(length >> 16), char(length >> 8), char(length)} +
                              typed + std::string{char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    return png.substr(0, 33) + chunk + png.substr(33);
}

class FolivoNewFormatsTest : public FolivoTest {};

TEST_F(FolivoNewFormatsTest, PagesOfTodaysFormatsFillTheirHalvesInTheirColours) {
    User().Write("library/今/p001.avif", Encoded("avifenc -l {in} {out}", kRed, "p.avif"));
    User().Write("library/今/p002.jxl", Encoded("cjxl {in} {out} -d 0", kGreen, "p.jxl"));
    User().Write("library/今/p003.heic", Encoded("heif-enc -q 95 {in} -o {out}", kBlue, "p.heic"));
    // Stored 480 × 320, to be turned a quarter clockwise.
    User().Write("library/今/p004.jpg", WithExifSegment(FlatJpeg(480, 320, kYellow), ExifBlock(6, true)));
    User().Write("library/今/p005.png", PngWithProfile(FlatPng(320, 480, kAdobeStoredColour), AdobeRgbProfile()));
    User().Write("library/今/p006.png", FlatPng(320, 480, kViolet));
    const fs::path book = User().Write("library/books/today.folvL", BookFileBytes({
                                                                        "0,0,320,480,d:\\今\\p001.avif",
                                                                        "0,0,320,480,d:\\今\\p002.jxl",
                                                                        "0,0,320,480,d:\\今\\p003.heic",
                                                                        "0,0,320,480,d:\\今\\p004.jpg",
                                                                        "0,0,320,480,d:\\今\\p005.png",
                                                                        "0,0,320,480,d:\\今\\p006.png",
                                                                    }));
    ASSERT_NO_FATAL_FAILURE(StartFolivo());
    ASSERT_EQ(WaitForTitleScreen(X().ClientArea(window_), {640, 480}), "");
    ASSERT_EQ(OpenThroughDialog(book), "");
    Hands().Activate(window_);
    // A left-reading book: each pair's first page stands on the right.
    ASSERT_EQ(WaitForSpread(kGreen, kRed), "") << "the JPEG XL and AVIF pages";
    Hands().Key("Left");
    ASSERT_EQ(WaitForSpread(kYellow, kBlue), "") << "the upright JPEG and the HEIF page";
    Hands().Key("Left");
    ASSERT_EQ(WaitForSpread(kViolet, kAdobeShown), "") << "the Adobe RGB page in sRGB";
}

}  // namespace
}  // namespace realwindow
