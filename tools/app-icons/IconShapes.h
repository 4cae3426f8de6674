#pragma once

// An icon as a short list of filled and outlined shapes on a 256 x 256
// square, so that one drawing gives both the scalable SVG and the PNG of
// every size: the SVG writer and the painter read the same list.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app_icons {

constexpr double kIconUnits = 256;

struct Point {
    double x = 0, y = 0;
};

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
};

// One step of an outline: a move, a straight line, a cubic curve (two
// control points, then the end) or the close of the figure.
struct Step {
    enum Kind { Move, Line, Curve, Close } kind = Move;
    Point points[3]{};
};

struct Shape {
    std::vector<Step> outline;
    std::optional<Colour> fill;
    std::optional<Colour> stroke;
    double strokeWidth = 0;
};

struct Icon {
    std::string name;           // the icon name the desktop entry gives
    std::vector<Shape> shapes;  // back to front
};

// Builds an outline step by step; curves stand in for arcs, so every shape
// is made of the four kinds of step alone.
class Outline {
public:
    Outline& MoveTo(Point p);
    Outline& LineTo(Point p);
    Outline& CurveTo(Point c1, Point c2, Point end);
    Outline& Close();
    // Whole closed figures.
    Outline& RoundedRect(double left, double top, double width, double height, double radius);
    Outline& Ellipse(Point centre, double rx, double ry);
    // A closed figure through the corners, turned by degrees about pivot.
    Outline& Polygon(const std::vector<Point>& corners, double degrees = 0, Point pivot = {});

    std::vector<Step> steps;
};

// p turned by degrees (clockwise on the screen) about pivot.
Point TurnedAbout(Point p, double degrees, Point pivot);

Shape Filled(const Outline& outline, Colour fill);
Shape Stroked(const Outline& outline, Colour stroke, double width);
Shape FilledAndStroked(const Outline& outline, Colour fill, Colour stroke, double width);

}  // namespace app_icons
