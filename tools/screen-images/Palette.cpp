/*
 * Reduces a painted picture to palette indices. A palette comes either from an even grey ramp or
 * from the picture's own colours, and the mapping then picks the closest entry for each pixel by
 * squared RGB distance. Alpha plays no part in the distance, and a colour that is in the palette
 * maps to an entry equal to it.
 */
#include "Palette.h"

#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace screen_images {
namespace {

int SquaredDistance(QRgb a, QRgb b) {
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

// The search starts from entry 0, so the palette must not be empty; MapToPalette checks that.
std::uint8_t NearestIndex(QRgb colour, const std::vector<QRgb>& palette) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < palette.size(); ++i) {
        if (SquaredDistance(colour, palette[i]) < SquaredDistance(colour, palette[best])) best = i;
    }
    return static_cast<std::uint8_t>(best);
}

}  // namespace

std::vector<QRgb> GreyRamp(int levels) {
    std::vector<QRgb> ramp;
    for (int i = 0; i < levels; ++i) {
        // Needs at least 2 levels because of the divisor. Sixteen levels give exact steps of 17;
        // five round down to 0, 63, 127, 191, 255.
        const int grey = i * 255 / (levels - 1);
        ramp.push_back(qRgb(grey, grey, grey));
    }
    return ramp;
}

std::vector<QRgb> ColoursUsed(const QImage& image, int maxColours) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::set<QRgb> colours;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // RGB32 leaves the top byte unused, so it is set here to make equal colours compare equal.
        for (int x = 0; x < rgb.width(); ++x) colours.insert(line[x] | 0xFF000000u);
    }
    if (colours.size() > static_cast<std::size_t>(maxColours)) {
        throw std::runtime_error("picture uses " + std::to_string(colours.size()) + " colours, more than " +
                                 std::to_string(maxColours));
    }
    return {colours.begin(), colours.end()};
}

IndexedImage MapToPalette(const QImage& image, const std::vector<QRgb>& palette) {
    // The upper limit also guarantees that an index fits the single byte it is stored in.
    if (palette.empty() || palette.size() > 256) throw std::invalid_argument("palette needs 1 to 256 colours");
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    IndexedImage out{rgb.width(), rgb.height(), palette, {}};
    out.indices.reserve(static_cast<std::size_t>(rgb.width()) * rgb.height());
    std::unordered_map<QRgb, std::uint8_t> known;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // The palette is searched once for each distinct colour; later pixels of that colour
            // reuse the stored index.
            auto [it, added] = known.try_emplace(line[x], 0);
            if (added) it->second = NearestIndex(line[x], palette);
            out.indices.push_back(it->second);
        }
    }
    return out;
}

}  // namespace screen_images
