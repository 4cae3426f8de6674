// Writes the demo library, the books a fresh viewer shows on its shelf:
//   demo_library_generator OUTPUT_FOLDER
// The paths inside the files follow this machine's drive map, so the build
// runs it into the viewer's own folder.

#include <QGuiApplication>
#include <cstdio>

#include "DemoLibrary.h"
#include "core/fs/DriveMap.h"

int main(int argc, char** argv) {
    // Pages are painted off screen; a build machine has no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const folivo::Result<demo_library::WrittenLibrary> library =
        demo_library::WriteDemoLibrary(argv[1], folivo::DriveMap::Load());
    if (!library) {
        std::fprintf(stderr, "demo library: %s\n", library.error().message.c_str());
        return 1;
    }
    std::printf("demo library: %zu books, %d page images and %s\n", library->books.size(), library->imageCount,
                library->group.string().c_str());
    return 0;
}
