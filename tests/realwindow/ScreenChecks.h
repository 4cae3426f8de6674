#pragma once

// Reading what the screen shows: colours at points, and counts of pixels
// of a kind in an area. Each check says in words what it found wrong.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace realwindow {

// Colours within tolerance of each other in every channel.
bool Near(QRgb a, QRgb b, int tolerance);
std::string Hex(QRgb colour);
std::string Text(QPoint point);
std::string Text(QSize size);

// A point of the screen that should show a colour.
struct Probe {
    QPoint at;
    QRgb colour;
    std::string what;
};

// Empty when every probe shows its colour; else the first that does not,
// and what it shows.
std::string CheckProbes(const QImage& shot, const std::vector<Probe>& probes, int tolerance);

int CountPixels(const QImage& shot, const QRect& area, const std::function<bool(QRgb)>& kind);

bool IsDark(QRgb colour);
bool IsLight(QRgb colour);
bool IsWhite(QRgb colour);
// Strongly yellow: the colour of the bookshelf's lit rows.
bool IsYellow(QRgb colour);
// Strongly red: the colour of the viewer's highlighted captions.
bool IsRed(QRgb colour);

}  // namespace realwindow

// Sizes and rectangles in failure messages as numbers, not bytes.
void PrintTo(const QSize& size, std::ostream* out);
void PrintTo(const QRect& rect, std::ostream* out);
