/*
 * Compares screenshots with expected colours and counts pixels by their kind. CheckProbes walks a
 * list of points and turns the first mismatch into a sentence, while CountPixels applies a
 * caller's colour test to each pixel of an area. Both look only inside the shot.
 */
#include "ScreenChecks.h"

#include <cstdio>
#include <cstdlib>

namespace realwindow {

bool Near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

std::string Hex(QRgb colour) {
    // Room for the hash sign, six digits and the closing zero. The mask below drops the alpha
    // byte: 0xFFFF8000 gives #FF8000.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", colour & 0xFFFFFFu);
    return text;
}

std::string Text(QPoint point) { return "(" + std::to_string(point.x()) + ", " + std::to_string(point.y()) + ")"; }
std::string Text(QSize size) { return std::to_string(size.width()) + " x " + std::to_string(size.height()); }

std::string CheckProbes(const QImage& shot, const std::vector<Probe>& probes, int tolerance) {
    for (const Probe& probe : probes) {
        // An empty shot contains no point, so its first probe is reported here.
        if (!shot.rect().contains(probe.at)) return probe.what + ": " + Text(probe.at) + " is off the screen";
        const QRgb shown = shot.pixel(probe.at);
        if (!Near(shown, probe.colour, tolerance))
            return probe.what + " at " + Text(probe.at) + " shows " + Hex(shown) + ", not " + Hex(probe.colour);
    }
    return {};
}

int CountPixels(const QImage& shot, const QRect& area, const std::function<bool(QRgb)>& kind) {
    // An area wholly outside the shot leaves an empty rectangle whose bottom lies above its top,
    // so the loops do not run and the count is 0.
    const QRect inside = area & shot.rect();
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (kind(shot.pixel(x, y))) ++count;
    return count;
}

bool IsDark(QRgb colour) { return qRed(colour) < 80 && qGreen(colour) < 80 && qBlue(colour) < 80; }

bool IsLight(QRgb colour) { return !IsDark(colour); }

bool IsYellow(QRgb colour) { return qRed(colour) > 200 && qGreen(colour) > 200 && qBlue(colour) < 100; }

bool IsWhite(QRgb colour) { return qRed(colour) > 230 && qGreen(colour) > 230 && qBlue(colour) > 230; }

bool IsRed(QRgb colour) { return qRed(colour) > 150 && qGreen(colour) < 90 && qBlue(colour) < 90; }

}  // namespace realwindow

// Global because GoogleTest finds PrintTo through the namespace of the printed type.
void PrintTo(const QSize& size, std::ostream* out) { *out << size.width() << " x " << size.height(); }

void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.width() << " x " << rect.height() << " at (" << rect.x() << ", " << rect.y() << ")";
}
