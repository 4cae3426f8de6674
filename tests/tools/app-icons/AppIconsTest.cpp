// The programs' icons: every usual size painted on a transparent square,
// and an SVG that carries the same drawing (read back and painted, it
// gives the same pixels).

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include <QXmlStreamReader>

#include "AppIcons.h"
#include "IconWriters.h"

namespace app_icons {
namespace {

// The shapes of an SVG written by ToSvg, read back: its paths with their
// fill and stroke.
std::vector<Shape> ReadSvgShapes(const std::string& svg, QString* viewBox) {
    std::vector<Shape> shapes;
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    const auto colour = [](const QString& hex) -> std::optional<Colour> {
        if (hex == QStringLiteral("none")) return std::nullopt;
        // Skips the leading # and reads the rest as hex: #1A2B3C gives red 0x1A, green 0x2B and
        // blue 0x3C.
        const unsigned value = hex.mid(1).toUInt(nullptr, 16);
        return Colour{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                      static_cast<std::uint8_t>(value)};
    };
    while (xml.readNextStartElement()) {
        if (xml.name() == QStringLiteral("svg")) {
            *viewBox = xml.attributes().value(QStringLiteral("viewBox")).toString();
            // Moves on without skipping the element, so the next read steps down to the paths
            // inside it.
            continue;
        }
        EXPECT_EQ(xml.name(), QStringLiteral("path"));
        const QXmlStreamAttributes a = xml.attributes();
        Shape shape;
        shape.fill = colour(a.value(QStringLiteral("fill")).toString());
        if (a.hasAttribute(QStringLiteral("stroke"))) {
            shape.stroke = colour(a.value(QStringLiteral("stroke")).toString());
            shape.strokeWidth = a.value(QStringLiteral("stroke-width")).toDouble();
        }
        std::istringstream d(a.value(QStringLiteral("d")).toString().toStdString());
        std::string command;
        // Commands and numbers are split at white space, so a letter must stand apart from its
        // coordinates. M and L take one point, C takes three and Z none; for C that means six
        // numbers are read before the next letter.
        while (d >> command) {
            Step step;
            int points = 0;
            if (command == "M") step.kind = Step::Move, points = 1;
            if (command == "L") step.kind = Step::Line, points = 1;
            if (command == "C") step.kind = Step::Curve, points = 3;
            if (command == "Z") step.kind = Step::Close;
            for (int i = 0; i < points; ++i) d >> step.points[i].x >> step.points[i].y;
            shape.outline.push_back(step);
        }
        shapes.push_back(shape);
        // Consumes the path's end tag. Left unread, it would make readNextStartElement return
        // false and end the loop after the first path.
        xml.skipCurrentElement();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return shapes;
}

// Gives the greatest gap in a single channel, alpha included, over the area of the first image;
// the second must be at least as large. Pixels 0xFF102030 and 0xFF102838 differ by 8.
int LargestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int shift : {0, 8, 16, 24})
                largest = std::max(largest, std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF)));
        }
    return largest;
}

TEST(AppIcons, EverySizeIsASquareWithTransparentCornersAndASolidMiddle) {
    for (const Icon& icon : AllIcons()) {
        for (int pixels : kPixelSizes) {
            SCOPED_TRACE(icon.name + " " + std::to_string(pixels));
            const QImage image = Paint(icon, pixels);
            EXPECT_EQ(image.size(), QSize(pixels, pixels));
            for (QPoint corner :
                 {QPoint(0, 0), QPoint(pixels - 1, 0), QPoint(0, pixels - 1), QPoint(pixels - 1, pixels - 1)})
                EXPECT_EQ(qAlpha(image.pixel(corner)), 0);
            // The middle of an even size is the pixel right of and below the centre, (8, 8) for
            // 16.
            EXPECT_EQ(qAlpha(image.pixel(pixels / 2, pixels / 2)), 255);
        }
    }
}

TEST(AppIcons, TheTwoProgramsAreToldApart) {
    const QImage folivo = Paint(FolivoIcon(), 32), zelkit = Paint(ZelkitIcon(), 32);
    // One pixel with one channel more than 100 apart is enough to pass, so this proves the icons
    // differ, not by how much overall.
    EXPECT_GT(LargestDifference(folivo, zelkit), 100);
}

TEST(AppIcons, TheSvgCarriesTheSameDrawing) {
    for (const Icon& icon : AllIcons()) {
        SCOPED_TRACE(icon.name);
        QString viewBox;
        // Reading the shapes also fills viewBox, so this has to run before the check below.
        Icon readBack{icon.name, ReadSvgShapes(ToSvg(icon), &viewBox)};
        EXPECT_EQ(viewBox, QStringLiteral("0 0 256 256"));
        // Stops at a lost or extra shape, where comparing the painted pixels would tell little
        // about the cause.
        ASSERT_EQ(readBack.shapes.size(), icon.shapes.size());
        // Coordinates are written to two decimals: a hair's difference at most.
        EXPECT_LE(LargestDifference(Paint(icon, 128), Paint(readBack, 128)), 8);
    }
}

}  // namespace
}  // namespace app_icons
