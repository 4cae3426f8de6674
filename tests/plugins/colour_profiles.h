// Colour profiles for the tests, made with lcms2, and a picture's colour
// in Adobe RGB with the sRGB colour it stands for.
#pragma once

#include <lcms2.h>

#include <string>

// The profile's bytes; closes it.
inline std::string SavedAndClosed(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::string bytes(size, '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// Adobe RGB (1998): its primaries, the D65 white and a gamma of 563/256.
inline std::string AdobeRgbProfile() {
    cmsCIExyY white{0.3127, 0.3290, 1.0};
    cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    return SavedAndClosed(profile);
}

inline std::string SrgbProfile() { return SavedAndClosed(cmsCreate_sRGBProfile()); }

// A profile lcms2 refuses: the right length field, nothing sound after it.
inline std::string BrokenProfile() {
    std::string bytes(300, '\x5A');
    bytes[0] = bytes[1] = 0;
    bytes[2] = 1;
    bytes[3] = 0x2C;
    return bytes;
}

// The stored colour in Adobe RGB and what it shows as in sRGB.
struct StoredAndShown {
    int r, g, b;
};
inline constexpr StoredAndShown kAdobeStored{90, 159, 218}, kSrgbShown{0, 160, 220};

// A JPEG with the profile in APP2 "ICC_PROFILE" segments of at most
// `chunk` bytes each, after its SOI.
inline std::string WithIccSegments(const std::string& jpeg, const std::string& icc, std::size_t chunk = 60000) {
    const std::size_t count = (icc.size() + chunk - 1) / chunk;
    std::string segments;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string body = std::string("ICC_PROFILE\0", 12) + char(i + 1) + char(count) + icc.substr(i * chunk, chunk);
        const std::size_t length = body.size() + 2;
        segments += std::string("\xFF\xE2") + char(length >> 8) + char(length & 0xFF) + body;
    }
    return jpeg.substr(0, 2) + segments + jpeg.substr(2);
}
