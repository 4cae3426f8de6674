// Paints the viewer's three screen images and writes them as BMP files:
//   screen_images_generator OUTPUT_FOLDER
// The files are committed under viewer/images; run this again after
// changing the art and commit what it writes.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <exception>

#include "BmpWriter.h"
#include "Fonts.h"
#include "Palette.h"
#include "RightPage.h"
#include "SpriteSheetPainter.h"
#include "TitlePage.h"

namespace {

// Replaces a file of that name if there is one. A write that takes fewer bytes than given counts
// as a failure.
bool WriteFile(const QDir& folder, const char* name, const std::vector<std::uint8_t>& bytes) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s (%zu bytes)\n", qPrintable(path), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Made before the argument count is tested because Qt removes its own options from argc and
    // argv. Fonts and text painting need it to exist too.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        std::fprintf(stderr, "no such folder: %s\n", argv[1]);
        return 2;
    }
    using namespace screen_images;
    try {
        const FontChoice fonts = ChooseFonts();
        const QImage sheet = PaintSpriteSheet(fonts);
        const QImage title = PaintTitlePage(fonts);
        // The right page copies its arrows out of the finished sheet, so the sheet has to be
        // painted first.
        const QImage right = PaintRightPage(sheet);
        // The files are written in order and the first failure stops the rest, leaving those
        // already written in place. Sixteen greys fit 4-bit indices; the right page keeps its
        // exact colours, up to the 256 that 8 bits can number.
        const bool ok =
            WriteFile(folder, "A.bmp", EncodeBmp24(sheet)) &&
            WriteFile(folder, "TITLE2.bmp", EncodeIndexedBmp(MapToPalette(title, GreyRamp(16)), 4)) &&
            WriteFile(folder, "RIGHT2.bmp", EncodeIndexedBmp(MapToPalette(right, ColoursUsed(right, 256)), 8));
        // Status 1 means painting or writing failed; 2 is kept for a wrong command line.
        return ok ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
