// Writes the first inputs of the picture targets into <folder>/<target>/:
// small bitmaps of every layout our decoder reads, pictures the tests make,
// plug-in results for the host's checks, and the small pictures of the
// shared test corpora where they are present.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>
#include <webp/encode.h>

#include "TestArchives.h"
#include "TestImages.h"
#include "folivo_spi.h"

namespace {

namespace fs = std::filesystem;

void Put16(std::string& s, unsigned v) { s += {char(v), char(v >> 8)}; }
void Put32(std::string& s, std::uint32_t v) { s += {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// A bitmap file: the file header, an information header of headerSize bytes
// (12 for OS/2), then the colour table or masks and the pixel bytes as
// given.
std::string Bmp(std::uint32_t headerSize, int width, int height, int bitCount, std::uint32_t compression,
                const std::string& table, const std::string& pixels) {
    std::string info;
    Put32(info, headerSize);
    if (headerSize == 12) {
        Put16(info, static_cast<unsigned>(width));
        Put16(info, static_cast<unsigned>(height));
        Put16(info, 1);
        Put16(info, static_cast<unsigned>(bitCount));
    } else {
        Put32(info, static_cast<std::uint32_t>(width));
        Put32(info, static_cast<std::uint32_t>(height));
        Put16(info, 1);
        Put16(info, static_cast<unsigned>(bitCount));
        Put32(info, compression);
        Put32(info, static_cast<std::uint32_t>(pixels.size()));
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, 0);
        Put32(info, 0);
        if (headerSize >= 56) {  // V3 and longer: the four masks
            for (std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) Put32(info, mask);
        }
        info.resize(headerSize, '\0');
    }
    std::string file = "BM";
    Put32(file, static_cast<std::uint32_t>(14 + info.size() + table.size() + pixels.size()));
    Put32(file, 0);
    Put32(file, static_cast<std::uint32_t>(14 + info.size() + table.size()));
    return file + info + table + pixels;
}

std::string Palette(int count, int entrySize) {
    std::string table;
    for (int i = 0; i < count; ++i) {
        table += {char(i * 37), char(i * 71), char(i * 113)};
        if (entrySize == 4) table += '\0';
    }
    return table;
}

// Rows of a picture w x h at bitCount bits, padded to 4 bytes, with bytes
// that vary.
std::string Rows(int width, int height, int bitCount) {
    const std::size_t stride = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    std::string rows(stride * static_cast<std::size_t>(height), '\0');
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<char>(i * 29 + 7);
    return rows;
}

std::string Masks(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    std::string masks;
    for (std::uint32_t m : {r, g, b}) Put32(masks, m);
    return masks;
}

void Write(const fs::path& folder, const std::string& name, const std::string& bytes) {
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

std::uint32_t Pattern(int x, int y) {
    return static_cast<std::uint32_t>((x * 40) << 16 | (y * 50) << 8 | (x + y) * 20);
}

void BmpSeeds(const fs::path& folder) {
    for (int bits : {1, 4, 8}) {
        Write(folder, "pal" + std::to_string(bits) + ".bmp",
              Bmp(40, 5, 3, bits, 0, Palette(1 << bits, 4), Rows(5, 3, bits)));
        Write(folder, "os2-" + std::to_string(bits) + ".bmp",
              Bmp(12, 5, 3, bits, 0, Palette(1 << bits, 3), Rows(5, 3, bits)));
    }
    Write(folder, "rgb16.bmp", Bmp(40, 5, 3, 16, 0, "", Rows(5, 3, 16)));
    Write(folder, "rgb24-topdown.bmp", Bmp(40, 5, -3, 24, 0, "", Rows(5, 3, 24)));
    Write(folder, "rgb32.bmp", Bmp(40, 5, 3, 32, 0, "", Rows(5, 3, 32)));
    Write(folder, "fields565.bmp", Bmp(40, 5, 3, 16, 3, Masks(0xF800, 0x07E0, 0x001F), Rows(5, 3, 16)));
    Write(folder, "fields32.bmp", Bmp(40, 5, 3, 32, 3, Masks(0xFF000000, 0x00FF0000, 0x0000FF00), Rows(5, 3, 32)));
    Write(
        folder, "alphafields.bmp",
        Bmp(40, 5, 3, 32, 6, Masks(0x00FF0000, 0x0000FF00, 0x000000FF) + std::string("\0\0\0\xFF", 4), Rows(5, 3, 32)));
    Write(folder, "v5-alpha.bmp", Bmp(124, 5, 3, 32, 3, "", Rows(5, 3, 32)));
    // Runs, a literal run, a delta, end of line and end of picture.
    const std::string rle8("\x03\x01\x00\x03\x02\x05\x07\x00\x00\x00\x02\x01\x01\x02\x00\x00\x00\x01", 18);
    Write(folder, "rle8.bmp", Bmp(40, 6, 3, 8, 1, Palette(256, 4), rle8));
    const std::string rle4("\x04\x12\x00\x04\x34\x56\x00\x00\x06\x78\x00\x02\x01\x01\x00\x01", 16);
    Write(folder, "rle4.bmp", Bmp(40, 6, 3, 4, 2, Palette(16, 4), rle4));
    Write(folder, "made-by-tests.bmp", folivo::testing::MakeBmp24(7, 5, Pattern));
}

// A plug-in's two blocks as the DIB target takes them: the header block's
// size in units of 4 bytes, the header block, the pixel block.
void DibSeeds(const fs::path& folder) {
    auto dib = [&](const std::string& name, int width, int height, int bitCount, std::uint32_t compression,
                   const std::string& table, std::uint32_t clrUsed) {
        SpiBitmapInfoHeader h{};
        h.size = sizeof h;
        h.width = width;
        h.height = height;
        h.planes = 1;
        h.bitCount = static_cast<std::uint16_t>(bitCount);
        h.compression = compression;
        h.clrUsed = clrUsed;
        std::string info(reinterpret_cast<const char*>(&h), sizeof h);
        info += table;
        Write(folder, name,
              std::string(1, static_cast<char>(info.size() / 4)) + info + Rows(width, std::abs(height), bitCount));
    };
    dib("pal1", 9, 2, 1, SPI_RGB, Palette(2, 4), 0);
    dib("pal4-topdown", 5, -3, 4, SPI_RGB, Palette(16, 4), 0);
    dib("pal8-short", 4, 3, 8, SPI_RGB, Palette(20, 4), 20);
    dib("rgb16", 3, 2, 16, SPI_RGB, "", 0);
    dib("rgb24", 5, 3, 24, SPI_RGB, "", 0);
    dib("rgb32", 2, 2, 32, SPI_RGB, "", 0);
    dib("fields16", 3, 2, 16, SPI_BITFIELDS, Masks(0xF800, 0x07E0, 0x001F), 0);
    dib("fields32", 3, 2, 32, SPI_BITFIELDS, Masks(0x3FF00000, 0x000FFC00, 0x000003FF), 0);
}

// The pictures of a folder of the shared corpora whose name ends in one of
// the extensions, up to 64 KB (larger ones only slow each run), each with
// prefix before it.
void CopyTestdata(const fs::path& from, std::initializer_list<const char*> extensions, const fs::path& to,
                  const std::string& prefix = "") {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& path = it->path();
        if (!it->is_regular_file() || it->file_size() > 64 * 1024) continue;
        if (std::none_of(extensions.begin(), extensions.end(), [&](const char* e) { return path.extension() == e; }))
            continue;
        std::ifstream in(path, std::ios::binary);
        Write(to, "testdata-" + path.filename().string(), prefix + std::string(std::istreambuf_iterator<char>(in), {}));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_make_seeds <corpus folder>\n";
        return 2;
    }
    const fs::path root = argv[1];
    BmpSeeds(root / "bmp_decoder");
    DibSeeds(root / "dib_bits");
    const std::string jpeg = folivo::testing::MakeJpeg(19, 13, Pattern);
    Write(root / "jpeg_plugin", "made-by-tests.jpg", jpeg);
    // The scaled decoder's input starts with the scale and the shrink.
    Write(root / "jpeg_scaled", "made-by-tests", std::string("\x01\x80\x40", 3) + jpeg);
    Write(root / "png_plugin", "made-by-tests.png", folivo::testing::MakePng(11, 7, Pattern));
    // The smallest GIF: a 1 x 1 screen, a two-colour table, one frame.
    Write(
        root / "gif_plugin", "one-pixel.gif",
        std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\x00\x00\x00\x00\xFF"
                    "\x21\xF9\x04\x01\x00\x00\x00\x00\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B",
                    43));
    std::vector<std::uint8_t> rgba(6 * 4 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 11);
    for (bool lossless : {true, false}) {
        std::uint8_t* out = nullptr;
        std::size_t size = lossless ? WebPEncodeLosslessRGBA(rgba.data(), 6, 4, 6 * 4, &out)
                                    : WebPEncodeRGBA(rgba.data(), 6, 4, 6 * 4, 80, &out);
        if (size)
            Write(root / "webp_plugin", lossless ? "lossless.webp" : "lossy.webp",
                  std::string(reinterpret_cast<char*>(out), size));
        WebPFree(out);
    }

    // Archives of every kind we read, with folders, Japanese names and a
    // member that inflates well.
    using folivo::testing::ArchiveKind;
    const std::vector<std::pair<std::string, std::string>> members = {
        {"scans/", ""}, {"scans/p001.jpg", jpeg}, {"第1巻/表紙.txt", std::string(4000, 'a')}};
    Write(root / "archive_members", "stored.cbz", folivo::testing::MakeArchive(ArchiveKind::ZipStored, members));
    Write(root / "archive_members", "deflated.zip", folivo::testing::MakeArchive(ArchiveKind::ZipDeflated, members));
    Write(root / "archive_members", "legacy-names.cbz",
          folivo::testing::MakeArchive(ArchiveKind::ZipDeflated, members, {.legacyZipNames = true, .passphrase = {}}));
    Write(root / "archive_members", "encrypted.cbz",
          folivo::testing::MakeArchive(ArchiveKind::ZipDeflated, members, {.legacyZipNames = false, .passphrase = "x"}));
    Write(root / "archive_members", "solid.7z", folivo::testing::MakeArchive(ArchiveKind::SevenZip, members));
    Write(root / "archive_members", "stored.cbr", folivo::testing::MakeStoredRar({{"p001.jpg", jpeg}, {"a\\b.txt", "b"}}));
    // Zips made record by record: data descriptors, read through the
    // central directory, and zip64 fields, left to libarchive.
    using folivo::testing::HandZipMember;
    const HandZipMember described{.name = "p001.jpg", .bytes = jpeg, .deflate = true, .dataDescriptor = true};
    const HandZipMember stored{.name = "a/b.txt", .bytes = std::string(300, 'b')};
    HandZipMember wide = stored;
    wide.zip64 = true;
    Write(root / "archive_members", "descriptors.cbz", folivo::testing::MakeHandZip({described, stored}));
    Write(root / "archive_members", "zip64.cbz", folivo::testing::MakeHandZip({described, wide}));

    const fs::path testdata = FOLIVO_TESTDATA_DIR;
    if (!fs::is_directory(testdata)) {
        std::cout << "Test corpora absent (" << testdata.string() << "): only pictures made here\n";
        return 0;
    }
    CopyTestdata(testdata / "pngsuite", {".png"}, root / "png_plugin");
    CopyTestdata(testdata / "gif", {".gif"}, root / "gif_plugin");
    CopyTestdata(testdata / "webp", {".webp"}, root / "webp_plugin");
    CopyTestdata(testdata / "jpeg", {".jpg", ".jpeg"}, root / "jpeg_plugin");
    CopyTestdata(testdata / "jpeg", {".jpg", ".jpeg"}, root / "jpeg_scaled", std::string("\x03\x60\xa0", 3));
    return 0;
}
