// Paints the start menu's three pictures into a folder, as PNG files. The
// files are committed, so a build never runs this; after changing the art:
//   QT_QPA_PLATFORM=offscreen zelkit_menu_pictures maker/images

#include <cstdio>

#include <QDir>
#include <QGuiApplication>

#include "MenuPictures.h"

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output-folder\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    using namespace zelkit::menupictures;
    const bool written = PaintLeftReading().save(folder.filePath(QStringLiteral("LeftReading.png"))) &&
                         PaintRightReading().save(folder.filePath(QStringLiteral("RightReading.png"))) &&
                         PaintGroup().save(folder.filePath(QStringLiteral("Group.png")));
    if (!written) {
        std::fprintf(stderr, "could not write the pictures into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
