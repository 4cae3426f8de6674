/*
 * Assembles GIF, BMP, JPEG and PNG files in memory whose declared size or scan count is out of
 * proportion to the data they carry, along with one-pixel counterparts. GIF, BMP and PNG files are
 * written field by field with small byte-order helpers, and the PNG parts go through a chunk
 * writer that adds length and checksum. The JPEGs come from a real encoder and are either patched
 * afterwards or given an unusual scan script. Nothing touches the disk; each builder returns the
 * whole file as a string.
 */
#include "HostilePictures.h"

#include <cstdio>
#include <jpeglib.h>
#include <vector>
#include <zlib.h>

#include "TestImages.h"

namespace folivo::testing {

namespace {

// Low byte first, as GIF and BMP store their numbers; bits above the lowest 16 are dropped.
void Put16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v);
    s += static_cast<char>(v >> 8);
}

void Put32(std::string& s, std::uint32_t v) {
    Put16(s, v);
    Put16(s, v >> 16);
}

void PutBig32(std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>(v >> shift);
}

// Header, a two-colour table, one frame of width × height at (0, 0) whose
// LZW data is Clear, index 0, End: one pixel's worth.
std::string Gif(int screenWidth, int screenHeight, int frameWidth, int frameHeight) {
    std::string gif = "GIF89a";
    Put16(gif, static_cast<std::uint32_t>(screenWidth));
    Put16(gif, static_cast<std::uint32_t>(screenHeight));
    // Literals with zero bytes in them need an explicit length, or the string would end at the
    // first zero.
    gif += std::string("\x80\x00\x00", 3);              // a global table of two colours
    gif += std::string("\x00\x00\x00\xff\xff\xff", 6);  // black, white
    gif += ',';                                         // image descriptor
    Put32(gif, 0);                                      // left, top
    Put16(gif, static_cast<std::uint32_t>(frameWidth));
    Put16(gif, static_cast<std::uint32_t>(frameHeight));
    gif += '\0';                                    // no local table, not interlaced
    // The codes are three bits wide and packed from the low end: 4 + 0 * 8 + 5 * 64 = 324 =
    // 0x0144, stored as 44 01.
    gif += std::string("\x02\x02\x44\x01\x00", 5);  // code size 2; codes 4, 0, 5; end of data
    gif += ';';
    return gif;
}

// The length counts the data alone, while the checksum covers the type and the data.
void PngChunk(std::string& png, const char* type, const std::string& data) {
    PutBig32(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    PutBig32(png, static_cast<std::uint32_t>(
                      ::crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

std::uint32_t Grey(int, int) { return 0x808080; }

}  // namespace

std::string GifHugeScreen(int side) { return Gif(side, side, 1, 1); }

std::string GifHugeFrame(int side) { return Gif(side, side, side, side); }

std::string RleBmpHuge(int side, int bytes) {
    // The pixel data starts after the 14-byte file header, the 40-byte info header and two 4-byte
    // colours, at byte 62.
    constexpr std::uint32_t kBitsAt = 14 + 40 + 8;
    std::string bmp = "BM";
    Put32(bmp, static_cast<std::uint32_t>(bytes));
    Put32(bmp, 0);
    Put32(bmp, kBitsAt);
    Put32(bmp, 40);
    Put32(bmp, static_cast<std::uint32_t>(side));
    Put32(bmp, static_cast<std::uint32_t>(side));
    Put16(bmp, 1);  // planes
    Put16(bmp, 8);  // bits per pixel
    Put32(bmp, 1);  // BI_RLE8
    Put32(bmp, 0);  // image size
    Put32(bmp, 0);  // resolution
    Put32(bmp, 0);
    Put32(bmp, 2);  // colours used
    Put32(bmp, 0);
    Put32(bmp, 0x00000000);  // black
    Put32(bmp, 0x00FFFFFF);  // white
    while (static_cast<int>(bmp.size()) + 4 <= bytes) bmp += std::string("\xff\x01", 2);
    // The loop above leaves room for these two bytes. With 1024 bytes, 480 runs take the file from
    // 62 to 1022 and the marker fills it to 1024; the runs cover 122400 pixels, whatever side
    // claims.
    bmp += std::string("\x00\x01", 2);  // end of the picture
    return bmp;
}

std::string BmpHeaderOnly(int width, int height) {
    std::string bmp = "BM";
    Put32(bmp, 54);
    Put32(bmp, 0);
    Put32(bmp, 54);
    Put32(bmp, 40);
    Put32(bmp, static_cast<std::uint32_t>(width));
    Put32(bmp, static_cast<std::uint32_t>(height));
    Put16(bmp, 1);
    Put16(bmp, 24);
    // Compression, image size, both resolutions and the two colour counts, all zero.
    for (int i = 0; i < 6; ++i) Put32(bmp, 0);
    bmp += std::string(2, '\0');  // two bytes where the rows should be
    return bmp;
}

std::string JpegClaiming(int width, int height) {
    std::string jpeg = MakeJpeg(8, 8, Grey);
    // The baseline frame header: FF C0, length, precision, height, width.
    const std::size_t frame = jpeg.find("\xff\xc0", 0, 2);
    if (frame == std::string::npos) return jpeg;
    // The frame header is big-endian, so a height of 600 becomes 02 58. Only the low 16 bits of
    // each side fit; the compressed data stays as it was.
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width);
    return jpeg;
}

std::string JpegWithManyScans(bool fewScans) {
    constexpr int kSide = 16;
    std::vector<jpeg_scan_info> scans;
    if (!fewScans) {
        // One DC scan, then for each of the 63 AC coefficients a first scan at bit 10 and ten
        // refinements down to bit 0: 1 + 63 * 11 = 694.
        scans.push_back({1, {0}, 0, 0, 0, 0});
        for (int k = 1; k < 64; ++k) {
            scans.push_back({1, {0}, k, k, 0, 10});
            for (int a = 10; a >= 1; --a) scans.push_back({1, {0}, k, k, a, a - 1});
        }
    }
    std::vector<unsigned char> samples(kSide * kSide);
    for (int i = 0; i < kSide * kSide; ++i) samples[i] = static_cast<unsigned char>(i * 7);
    return EncodeJpeg(kSide, kSide, 1, samples, [&](jpeg_compress_struct& info) {
        if (fewScans) {
            jpeg_simple_progression(&info);
        } else {
            // The encoder reads the script through this pointer, so the vector must outlive the
            // EncodeJpeg call and not grow during it.
            info.scan_info = scans.data();
            info.num_scans = static_cast<int>(scans.size());
        }
    });
}

std::string PngHeaderWithTinyData(std::uint32_t width, std::uint32_t height, bool interlaced) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutBig32(header, width);
    PutBig32(header, height);
    header += std::string("\x08\x02\x00\x00", 4);  // 8-bit RGB, deflate, adaptive filters
    header += static_cast<char>(interlaced ? 1 : 0);
    PngChunk(png, "IHDR", header);
    // Three bytes are less than even a one-pixel RGB row, which needs a filter byte and three
    // samples.
    const Bytef zeros[3] = {};
    Bytef deflated[64];
    uLongf deflatedSize = sizeof deflated;
    ::compress(deflated, &deflatedSize, zeros, sizeof zeros);
    PngChunk(png, "IDAT", std::string(reinterpret_cast<const char*>(deflated), deflatedSize));
    PngChunk(png, "IEND", "");
    return png;
}

std::string OnePixelGif() { return Gif(1, 1, 1, 1); }

std::string OnePixelBmp() { return MakeBmp24(1, 1, Grey); }

std::string OnePixelJpeg() { return MakeJpeg(1, 1, Grey); }

std::string OnePixelPng() { return MakePng(1, 1, Grey); }

}  // namespace folivo::testing
