/*
 * Turns points, curves and simple figures into a list of path steps, then pairs that list with its
 * colours. The figures are built from the same basic steps as a path made by hand, so whatever
 * reads a shape has just four kinds of step to handle. Each call appends and returns the outline
 * itself, which lets calls be chained.
 */
#include "IconShapes.h"

#include <cmath>

namespace app_icons {

namespace {

// How far the control points of a quarter ellipse lie from its ends.
constexpr double kQuarterArc = 0.5522847498;

}  // namespace

// With y growing downwards a positive angle turns clockwise: at 90 degrees a point 10 to the right
// of the pivot lands 10 below it.
Point TurnedAbout(Point p, double degrees, Point pivot) {
    const double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
    const double dx = p.x - pivot.x, dy = p.y - pivot.y;
    return {pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c};
}

Outline& Outline::MoveTo(Point p) {
    steps.push_back({Step::Move, {p}});
    return *this;
}

Outline& Outline::LineTo(Point p) {
    steps.push_back({Step::Line, {p}});
    return *this;
}

Outline& Outline::CurveTo(Point c1, Point c2, Point end) {
    steps.push_back({Step::Curve, {c1, c2, end}});
    return *this;
}

Outline& Outline::Close() {
    steps.push_back({Step::Close, {}});
    return *this;
}

Outline& Outline::RoundedRect(double left, double top, double width, double height, double radius) {
    // Here k is measured from the square corner, not from the arc's end: a radius of 44 gives
    // about 19.7. The radius must not exceed half the shorter side, or the straight edges run
    // backwards.
    const double right = left + width, bottom = top + height, k = radius * (1 - kQuarterArc);
    MoveTo({left + radius, top});
    LineTo({right - radius, top});
    CurveTo({right - k, top}, {right, top + k}, {right, top + radius});
    LineTo({right, bottom - radius});
    CurveTo({right, bottom - k}, {right - k, bottom}, {right - radius, bottom});
    LineTo({left + radius, bottom});
    CurveTo({left + k, bottom}, {left, bottom - k}, {left, bottom - radius});
    LineTo({left, top + radius});
    CurveTo({left, top + k}, {left + k, top}, {left + radius, top});
    return Close();
}

Outline& Outline::Ellipse(Point c, double rx, double ry) {
    const double kx = rx * kQuarterArc, ky = ry * kQuarterArc;
    MoveTo({c.x + rx, c.y});
    CurveTo({c.x + rx, c.y + ky}, {c.x + kx, c.y + ry}, {c.x, c.y + ry});
    CurveTo({c.x - kx, c.y + ry}, {c.x - rx, c.y + ky}, {c.x - rx, c.y});
    CurveTo({c.x - rx, c.y - ky}, {c.x - kx, c.y - ry}, {c.x, c.y - ry});
    CurveTo({c.x + kx, c.y - ry}, {c.x + rx, c.y - ky}, {c.x + rx, c.y});
    return Close();
}

// Corners are turned one by one and joined in the order given; Close supplies the last edge, so
// the first corner is not repeated.
Outline& Outline::Polygon(const std::vector<Point>& corners, double degrees, Point pivot) {
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Point p = TurnedAbout(corners[i], degrees, pivot);
        if (i == 0) {
            MoveTo(p);
        } else {
            LineTo(p);
        }
    }
    return Close();
}

// An absent stroke is nullopt, not a colour, and its width of 0 has no meaning then.
Shape Filled(const Outline& outline, Colour fill) { return {outline.steps, fill, std::nullopt, 0}; }

Shape Stroked(const Outline& outline, Colour stroke, double width) {
    return {outline.steps, std::nullopt, stroke, width};
}

Shape FilledAndStroked(const Outline& outline, Colour fill, Colour stroke, double width) {
    return {outline.steps, fill, stroke, width};
}

}  // namespace app_icons
