/*
 * Turns text and colours into the bytes of book and picture files. Text lines pass through Cp932
 * one by one before they are joined. The picture functions hand a colour rule for each pixel to
 * MakeJpeg or MakePng.
 */
#include "BookFiles.h"

#include <iconv.h>

#include <stdexcept>

#include "TestImages.h"

namespace realwindow {

std::string Cp932(std::string_view utf8) {
    iconv_t converter = ::iconv_open("CP932", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no CP932");
    std::string in(utf8);
    // A character takes at least one byte in UTF-8 and at most two in code page 932, so this is
    // room enough.
    std::string out(in.size() * 2 + 4, '\0');
    char* inPointer = in.data();
    char* outPointer = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    const std::size_t done = ::iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    ::iconv_close(converter);
    if (done == static_cast<std::size_t>(-1)) throw std::runtime_error("not in code page 932: " + in);
    out.resize(out.size() - outLeft);
    return out;
}

std::string BookFileBytes(const std::vector<std::string>& utf8Lines) {
    std::string bytes;
    for (const std::string& line : utf8Lines) bytes += Cp932(line) + "\r\n";
    return bytes;
}

namespace {

// Drops the alpha byte: 0xFF102030 becomes 0x102030.
std::uint32_t Rgb(QRgb colour) { return colour & 0xFFFFFFu; }

}  // namespace

std::string FlatJpeg(int width, int height, QRgb colour) {
    return folivo::testing::MakeJpeg(width, height, [&](int, int) { return Rgb(colour); });
}

std::string FlatPng(int width, int height, QRgb colour) {
    return folivo::testing::MakePng(width, height, [&](int, int) { return Rgb(colour); });
}

namespace {

folivo::testing::PixelFunction Halves(int width, QRgb leftHalf, QRgb rightHalf) {
    // Captured by value, since the function outlives this call. At width 5, columns 0 and 1 are
    // left and 2 to 4 right.
    return [=](int x, int) { return Rgb(x < width / 2 ? leftHalf : rightHalf); };
}

}  // namespace

std::string SpreadJpeg(int width, int height, QRgb leftHalf, QRgb rightHalf) {
    return folivo::testing::MakeJpeg(width, height, Halves(width, leftHalf, rightHalf));
}

std::string SpreadPng(int width, int height, QRgb leftHalf, QRgb rightHalf) {
    return folivo::testing::MakePng(width, height, Halves(width, leftHalf, rightHalf));
}

}  // namespace realwindow
