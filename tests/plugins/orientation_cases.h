// The eight EXIF orientations and where each puts the stored picture's top
// corners in the upright one, worked out by hand; shared by the tests of
// the plug-ins and of the programs' own JPEG decoder.
#pragma once

#include <cstdint>
#include <string>

struct Place {
    int x, y;
};

struct OrientationCase {
    int orientation;
    bool onItsSide;  // the upright width is the stored height
    // For a stored picture of w x h: where its top left and top right
    // pixels land.
    Place (*topLeft)(int w, int h);
    Place (*topRight)(int w, int h);
};

inline const OrientationCase kOrientationCases[] = {
    {1, false, [](int, int) { return Place{0, 0}; }, [](int w, int) { return Place{w - 1, 0}; }},
    {2, false, [](int w, int) { return Place{w - 1, 0}; }, [](int, int) { return Place{0, 0}; }},
    {3, false, [](int w, int h) { return Place{w - 1, h - 1}; }, [](int, int h) { return Place{0, h - 1}; }},
    {4, false, [](int, int h) { return Place{0, h - 1}; }, [](int w, int h) { return Place{w - 1, h - 1}; }},
    {5, true, [](int, int) { return Place{0, 0}; }, [](int w, int) { return Place{0, w - 1}; }},
    {6, true, [](int, int h) { return Place{h - 1, 0}; }, [](int w, int h) { return Place{h - 1, w - 1}; }},
    {7, true, [](int w, int h) { return Place{h - 1, w - 1}; }, [](int, int h) { return Place{h - 1, 0}; }},
    {8, true, [](int w, int) { return Place{0, w - 1}; }, [](int, int) { return Place{0, 0}; }},
};

// An EXIF block (TIFF, big- or little-endian) whose first directory holds
// the orientation tag with this value.
inline std::string ExifBlock(unsigned orientation, bool bigEndian) {
    auto u16 = [&](unsigned v) {
        return bigEndian ? std::string{char(v >> 8), char(v)} : std::string{char(v), char(v >> 8)};
    };
    auto u32 = [&](std::uint32_t v) { return u16(bigEndian ? v >> 16 : v & 0xFFFF) + u16(bigEndian ? v & 0xFFFF : v >> 16); };
    std::string tiff = bigEndian ? std::string("MM\0\x2A", 4) : std::string("II\x2A\0", 4);
    tiff += u32(8);
    tiff += u16(2);                                             // two entries
    tiff += u16(0x010F) + u16(2) + u32(4) + std::string("Cam", 4);  // Make, an ASCII tag first
    tiff += u16(0x0112) + u16(3) + u32(1) + u16(orientation) + u16(0);
    tiff += u32(0);
    return tiff;
}

// A JPEG file with an APP1 segment holding the EXIF block after its SOI.
inline std::string WithExifSegment(const std::string& jpeg, const std::string& tiff) {
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    const std::size_t length = body.size() + 2;
    return jpeg.substr(0, 2) + "\xFF\xE1" + char(length >> 8) + char(length & 0xFF) + body + jpeg.substr(2);
}
