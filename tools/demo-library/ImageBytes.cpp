/*
 * Encodes a picture into a byte string in memory, first checking that the installed Qt can write
 * the format, so that a missing plug-in gets its own message.
 */
#include "ImageBytes.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

namespace demo_library {

folivo::Result<std::string> EncodeImage(const QImage& image, const char* format) {
    // Qt lists its formats in lower case, so JPG is looked up as jpg.
    if (!QImageWriter::supportedImageFormats().contains(QByteArray(format).toLower()))
        return folivo::Error{std::string("this Qt cannot write ") + format +
                             " images (is Qt's image format plug-in for it installed?)"};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality only matters to JPEG; PNG takes -1 as its default compression.
    const int quality = QByteArray(format).toUpper() == "JPG" ? 90 : -1;
    if (!image.save(&buffer, format, quality))
        return folivo::Error{std::string("cannot encode a ") + format + " image"};
    return bytes.toStdString();
}

}  // namespace demo_library
