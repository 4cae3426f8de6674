// Pictures that embed a colour profile are shown in sRGB: a colour stored
// in Adobe RGB comes out as the sRGB colour it stands for, in every format
// that carries a profile. Pictures with an sRGB profile, and those whose
// profile lcms2 refuses, keep their stored colours.
#include "TestImages.h"
#include "cli_tools.h"
#include "colour_profiles.h"
#include "encoders.h"
#include "plugin_paths.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

namespace {

constexpr int kSide = 16;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes flatPng() {
    return encodePngRgba(kSide, kSide, std::vector<Rgba>(kSide * kSide, Rgba{uint8_t(kAdobeStored.r), uint8_t(kAdobeStored.g),
                                                                            uint8_t(kAdobeStored.b), 255}));
}

// The PNG with a chunk added after its header.
Bytes withPngChunk(Bytes png, const std::string& type, const std::string& body) {
    const std::string typed = type + body;
    Bytes chunk;
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(uint8_t(body.size() >> shift));
    chunk.insert(chunk.end(), typed.begin(), typed.end());
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()));
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(uint8_t(crc >> shift));
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());
    return png;
}

// The PNG with an iCCP chunk after its header.
Bytes pngWithProfile(const std::string& icc) {
    uLongf packedSize = compressBound(uLong(icc.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(icc.data()), uLong(icc.size()));
    packed.resize(packedSize);
    return withPngChunk(flatPng(), "iCCP", std::string("Profile\0\0", 9) + packed);
}

Bytes webpWithProfile(const std::string& icc) {
    const Rgba stored{uint8_t(kAdobeStored.r), uint8_t(kAdobeStored.g), uint8_t(kAdobeStored.b), 255};
    return webpWithChunk(encodeWebpLossless(kSide, kSide, std::vector<Rgba>(kSide * kSide, stored)), "ICCP", icc);
}

Bytes jpegWithProfile(const std::string& icc) {
    const std::string jpeg = folivo::testing::MakeJpeg(kSide, kSide, [](int, int) {
        return std::uint32_t(kAdobeStored.r) << 16 | std::uint32_t(kAdobeStored.g) << 8 | std::uint32_t(kAdobeStored.b);
    });
    // Split, as large profiles are.
    return bytesOf(WithIccSegments(jpeg, icc, 200));
}

struct Carrier {
    const char* name;
    std::function<const SpiPlugin&()> plugin;
    std::function<Bytes(const std::string& icc)> make;
    int tolerance;
};

const Carrier kCarriers[] = {
    {"png", pngPlugin, pngWithProfile, 1},
    {"webp", webpPlugin, webpWithProfile, 1},
    {"jpeg", jpegPlugin, jpegWithProfile, 3},
    // The formats' own encoders take the profile from the PNG.
    {"avif", avifPlugin,
     [](const std::string& icc) { return runTool("avifenc -l {in} {out}", pngWithProfile(icc), "in.png", "out.avif"); }, 1},
    {"jxl", jxlPlugin,
     [](const std::string& icc) { return runTool("cjxl {in} {out} -d 0", pngWithProfile(icc), "in.png", "out.jxl"); }, 1},
    {"heif", heifPlugin,
     [](const std::string& icc) { return runTool("heif-enc -L {in} -o {out}", pngWithProfile(icc), "in.png", "out.heic"); },
     2},
};

void expectColour(const RgbImage& image, StoredAndShown want, int tolerance) {
    ASSERT_EQ(image.width, kSide);
    const Rgb got = image.at(kSide / 2, kSide / 2);
    EXPECT_NEAR(got.r, want.r, tolerance) << got;
    EXPECT_NEAR(got.g, want.g, tolerance) << got;
    EXPECT_NEAR(got.b, want.b, tolerance) << got;
}

TEST(ColourProfile, AdobeRgbIsShownInSrgb) {
    const std::string adobe = AdobeRgbProfile();
    for (const Carrier& c : kCarriers) {
        SCOPED_TRACE(c.name);
        expectColour(toRgbImage(c.plugin().decode(c.make(adobe))), kSrgbShown, c.tolerance + 1);
    }
}

TEST(ColourProfile, SrgbAndRefusedProfilesKeepTheStoredColours) {
    for (const std::string& icc : {SrgbProfile(), BrokenProfile()}) {
        for (const Carrier& c : kCarriers) {
            SCOPED_TRACE(c.name);
            expectColour(toRgbImage(c.plugin().decode(c.make(icc))), kAdobeStored, c.tolerance);
        }
    }
}

// The PNG without the sRGB, gAMA and cHRM chunks its writer put in.
Bytes withoutColourChunks(const Bytes& png) {
    Bytes out(png.begin(), png.begin() + 8);
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = std::size_t(png[at]) << 24 | std::size_t(png[at + 1]) << 16 |
                                   std::size_t(png[at + 2]) << 8 | png[at + 3];
        const std::string type(png.begin() + long(at) + 4, png.begin() + long(at) + 8);
        if (type != "sRGB" && type != "gAMA" && type != "cHRM")
            out.insert(out.end(), png.begin() + long(at), png.begin() + long(at + 12 + length));
        at += 12 + length;
    }
    return out;
}

std::string bigEndian32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// A grey of 128 stored under each of these colour chunks.
struct GammaCase {
    const char* what;
    uint32_t gamma;
    bool srgbChunk;
    int shown;
    bool sixteenBit = false;
    std::string chromaticities = {};
};

const GammaCase kGammaCases[] = {
    // Linear light: 128 / 255 is 0.502 of full light, which sRGB writes as 188.
    {"gAMA 1.0 alone", 100000, false, 188},
    {"gAMA 1/2.2 alone, as sRGB", 45455, false, 128},
    {"gAMA 1.0 with an sRGB chunk, which wins", 100000, true, 128},
    // 0x8080 is 128 scaled to 8 bits.
    {"gAMA 1.0 of a 16-bit picture", 100000, false, 188, true},
    {"gAMA 1.0 with a damaged cHRM (a y of 0), left out", 100000, false, 188, false, std::string(32, '\0')},
};

TEST(ColourProfile, PngGammaIsBroughtToSrgbUnlessItIsSrgbs) {
    const Bytes plain = withoutColourChunks(
        encodePngRgba(kSide, kSide, std::vector<Rgba>(kSide * kSide, Rgba{128, 128, 128, 255})));
    const Bytes sixteenBit = encodePngRgb16(kSide, kSide, std::vector<uint16_t>(kSide * kSide * 3, 0x8080));
    for (const GammaCase& c : kGammaCases) {
        SCOPED_TRACE(c.what);
        Bytes png = withPngChunk(c.sixteenBit ? sixteenBit : plain, "gAMA", bigEndian32(c.gamma));
        if (!c.chromaticities.empty()) png = withPngChunk(png, "cHRM", c.chromaticities);
        if (c.srgbChunk) png = withPngChunk(png, "sRGB", std::string(1, '\0'));
        expectColour(toRgbImage(pngPlugin().decode(png)), StoredAndShown{c.shown, c.shown, c.shown}, 1);
    }
}

}  // namespace
