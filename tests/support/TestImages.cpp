/*
 * Builds small BMP, JPEG and PNG files in memory from a function that gives each pixel its colour.
 * The BMP writer lays out its own header and rows, while the other two formats first gather
 * top-down RGB bytes and hand them to libjpeg or libpng. The scanned page is a JPEG whose pixel
 * function computes paper, strokes and noise from the coordinates and the seed, so equal arguments
 * draw equal pixels.
 */
#include "TestImages.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>
#include <vector>

namespace folivo::testing {

namespace {

// Appends the value lowest byte first, the order BMP headers use: 54 becomes 36 00 00 00 in hex.
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
}

std::vector<unsigned char> RgbRows(int width, int height, const PixelFunction& pixel) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = pixel(x, y);
            unsigned char* q = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            q[0] = static_cast<unsigned char>(p >> 16);
            q[1] = static_cast<unsigned char>(p >> 8);
            q[2] = static_cast<unsigned char>(p);
        }
    return rgb;
}

}  // namespace

std::string MakeBmp24(int width, int height, const PixelFunction& pixel) {
    // BMP rows are padded to a multiple of four bytes: at width 5, 15 bytes of pixels give (15 +
    // 3) & ~3 = 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    std::string file = "BM";
    Put32(file, static_cast<std::uint32_t>(54 + stride * height));
    Put32(file, 0);
    Put32(file, 54);
    Put32(file, 40);
    Put32(file, static_cast<std::uint32_t>(width));
    Put32(file, static_cast<std::uint32_t>(height));
    // One plane and 24 bits a pixel, two bytes each. The length is given because the literal holds
    // zero bytes, at which a plain C string would end.
    file += std::string("\x01\x00\x18\x00", 4);
    for (int i = 0; i < 6; ++i) Put32(file, 0);
    // A positive height in the header means the bottom row is stored first, so y counts down.
    for (int y = height - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = pixel(x, y);
            row[3 * x] = static_cast<char>(p);
            row[3 * x + 1] = static_cast<char>(p >> 8);
            row[3 * x + 2] = static_cast<char>(p >> 16);
        }
        file += row;
    }
    return file;
}

std::string EncodeJpeg(int width, int height, int components, const std::vector<unsigned char>& samples,
                       const std::function<void(jpeg_compress_struct&)>& configure) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Starting from null makes libjpeg allocate the buffer itself; it stays ours to free once the
    // bytes are copied.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    configure(info);
    jpeg_start_compress(&info, TRUE);
    const std::size_t rowSize = static_cast<std::size_t>(width) * components;
    while (info.next_scanline < info.image_height) {
        auto row = const_cast<JSAMPROW>(&samples[info.next_scanline * rowSize]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Flushes the last data and settles out and size, so the copy has to come after it.
    jpeg_finish_compress(&info);
    std::string file(reinterpret_cast<char*>(out), size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return file;
}

std::string MakeJpeg(int width, int height, const PixelFunction& pixel) {
    return EncodeJpeg(width, height, 3, RgbRows(width, height, pixel),
                      [](jpeg_compress_struct& info) { jpeg_set_quality(&info, 95, TRUE); });
}

std::string MakePng(int width, int height, const PixelFunction& pixel) {
    std::vector<unsigned char> rgb = RgbRows(width, height, pixel);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no buffer this call only measures the encoded size; the second call then writes into a
    // string of that length.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
    std::string file(size, '\0');
    png_image_write_to_memory(&image, file.data(), &size, 0, rgb.data(), 0, nullptr);
    file.resize(size);
    return file;
}

std::string MakeScannedPageJpeg(int width, int height, int seed) {
    return MakeJpeg(width, height, [=](int x, int y) -> std::uint32_t {
        // The shift keeps the top four bits, 0 to 15, so ink lies in 25 to 40 and paper in 232 to
        // 239.
        unsigned noise = (static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u ^
                          static_cast<unsigned>(seed) * 83492791u) >>
                         28;
        const bool ink = ((x / 9 + y / 31 + seed) % 4 == 0) && (y % 48 < 34) && x > width / 12 && x < width * 11 / 12;
        const unsigned v = ink ? 25 + noise : 232 + noise / 2;
        return v << 16 | v << 8 | (v - 6);
    });
}

}  // namespace folivo::testing
