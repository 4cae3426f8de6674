/*
 * Provides the transparent layer, the antialiasing painter and the final flattening for
 * colour-keyed pieces. A piece is painted between NewLayer and FlattenForKey, which turns partial
 * coverage into a yes-or-no choice for each pixel.
 */
#include "KeyedArt.h"

#include <algorithm>

namespace screen_images {

QImage NewLayer(QSize size) {
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    return layer;
}

QImage FlattenForKey(const QImage& layer, QColor matte) {
    const QImage source = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage flat(source.size(), QImage::Format_RGB32);
    const int mr = matte.red();
    const int mg = matte.green();
    const int mb = matte.blue();
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(flat.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const int alpha = qAlpha(in[x]);
            // Below half coverage a pixel becomes the key; from 128 up it is opaque.
            if (alpha < 128) {
                out[x] = kKeyWhite;
                continue;
            }
            // Premultiplied: colour = art + matte * (1 - alpha).
            const int r = std::min(255, qRed(in[x]) + mr * (255 - alpha) / 255);
            // With alpha 128, premultiplied green 128 and matte green 110, this adds 110 * 127 /
            // 255 = 54 and gives 182.
            const int g = std::min(255, qGreen(in[x]) + mg * (255 - alpha) / 255);
            const int b = std::min(255, qBlue(in[x]) + mb * (255 - alpha) / 255);
            out[x] = (r == 255 && g == 255 && b == 255) ? qRgb(254, 254, 254) : qRgb(r, g, b);
        }
    }
    return flat;
}

LayerPainter::LayerPainter(QImage* layer) : QPainter(layer) {
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::SmoothPixmapTransform);
}

}  // namespace screen_images
