/*
 * Turns an icon's shape list into SVG text or a painted picture. Both routes walk the shapes in
 * list order, so later shapes cover earlier ones, and both translate the same outline steps, one
 * into path text and the other into a QPainterPath. Coordinates stay in icon units on either
 * route; the view box or the painter's scale maps them to the final size. A change to how steps,
 * fills or strokes are drawn has to be made on both routes to keep the two forms alike.
 */
#include "IconWriters.h"

#include <cstdio>

#include <QPainter>
#include <QPainterPath>

namespace app_icons {

namespace {

// Numbers as SVG takes them: at most two decimals, no trailing zeros.
std::string Number(double value) {
    char text[32];
    // 120.00 is stripped to 120. and then to 120; the point stops the loop before it reaches the
    // whole number's own zero.
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s(text);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.001 rounds to -0.00 and strips to -0.
    return s == "-0" ? "0" : s;
}

std::string Hex(Colour c) {
    // Exactly fits the hash, six hex digits and the terminating null.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

std::string PathData(const std::vector<Step>& outline) {
    std::string d;
    const auto point = [&](Point p) { d += Number(p.x) + " " + Number(p.y); };
    for (const Step& step : outline) {
        if (!d.empty()) d += ' ';
        switch (step.kind) {
            case Step::Move:
                d += "M ";
                point(step.points[0]);
                break;
            case Step::Line:
                d += "L ";
                point(step.points[0]);
                break;
            case Step::Curve:
                d += "C ";
                point(step.points[0]);
                d += ' ';
                point(step.points[1]);
                d += ' ';
                point(step.points[2]);
                break;
            case Step::Close:
                d += "Z";
                break;
        }
    }
    return d;
}

QPainterPath PainterPath(const std::vector<Step>& outline) {
    QPainterPath path;
    const auto q = [](Point p) { return QPointF(p.x, p.y); };
    for (const Step& step : outline) {
        switch (step.kind) {
            case Step::Move:
                path.moveTo(q(step.points[0]));
                break;
            case Step::Line:
                path.lineTo(q(step.points[0]));
                break;
            case Step::Curve:
                path.cubicTo(q(step.points[0]), q(step.points[1]), q(step.points[2]));
                break;
            case Step::Close:
                path.closeSubpath();
                break;
        }
    }
    return path;
}

}  // namespace

std::string ToSvg(const Icon& icon) {
    const std::string size = Number(kIconUnits);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      size + "\" height=\"" + size + "\" viewBox=\"0 0 " + size + " " + size + "\">\n";
    for (const Shape& shape : icon.shapes) {
        // A missing fill must be written as none, because SVG fills a path with black by default.
        svg +=
            "  <path d=\"" + PathData(shape.outline) + "\" fill=\"" + (shape.fill ? Hex(*shape.fill) : "none") + "\"";
        if (shape.stroke)
            svg += " stroke=\"" + Hex(*shape.stroke) + "\" stroke-width=\"" + Number(shape.strokeWidth) +
                   "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
        svg += "/>\n";
    }
    return svg + "</svg>\n";
}

QImage Paint(const Icon& icon, int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At 64 pixels the factor is 0.25, and stroke widths shrink with the shapes.
    painter.scale(pixels / kIconUnits, pixels / kIconUnits);
    for (const Shape& shape : icon.shapes) {
        const QPainterPath path = PainterPath(shape.outline);
        if (shape.fill) painter.fillPath(path, QColor(shape.fill->r, shape.fill->g, shape.fill->b));
        // The stroke follows the fill so that its inner half stays visible, the order SVG uses
        // too.
        if (shape.stroke) {
            const QPen pen(QColor(shape.stroke->r, shape.stroke->g, shape.stroke->b), shape.strokeWidth, Qt::SolidLine,
                           Qt::RoundCap, Qt::RoundJoin);
            painter.strokePath(path, pen);
        }
    }
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace app_icons
