#pragma once

// Book files as Windows writes them, and their pages: code page 932 text,
// each line ended by CR LF; pages painted in flat colours a case can find
// on the screen.

#include <string>
#include <string_view>
#include <vector>

#include <QRgb>

namespace realwindow {

// Code page 932 bytes of UTF-8 text (throws what it cannot convert).
std::string Cp932(std::string_view utf8);

// The bytes of a book file: every line converted and ended by CR LF.
std::string BookFileBytes(const std::vector<std::string>& utf8Lines);

// Picture files of one flat colour, or of two halves (a spread).
std::string FlatJpeg(int width, int height, QRgb colour);
std::string FlatPng(int width, int height, QRgb colour);
std::string SpreadJpeg(int width, int height, QRgb leftHalf, QRgb rightHalf);
std::string SpreadPng(int width, int height, QRgb leftHalf, QRgb rightHalf);

}  // namespace realwindow
