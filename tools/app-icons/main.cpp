// Draws the programs' icons into an icon theme folder:
//   app_icons_generator OUTPUT_FOLDER
// writes OUTPUT_FOLDER/hicolor/scalable/apps/NAME.svg and
// OUTPUT_FOLDER/hicolor/NxN/apps/NAME.png for every usual size. The build
// runs it; an install copies the folder into the prefix's icons folder.

#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "AppIcons.h"
#include "IconWriters.h"

namespace {

namespace fs = std::filesystem;

bool MakeFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
    return !ec;
}

bool WriteSvg(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) std::fprintf(stderr, "cannot write %s\n", file.c_str());
    return static_cast<bool>(out);
}

bool WritePng(const fs::path& file, const QImage& image) {
    const bool saved = image.save(QString::fromStdString(file.string()), "PNG");
    if (!saved) std::fprintf(stderr, "cannot write %s\n", file.c_str());
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    // Icons are painted off screen; a build machine has no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path theme = fs::path(argv[1]) / "hicolor";
    for (const app_icons::Icon& icon : app_icons::AllIcons()) {
        const fs::path scalable = theme / "scalable" / "apps";
        if (!MakeFolder(scalable) || !WriteSvg(scalable / (icon.name + ".svg"), app_icons::ToSvg(icon))) return 1;
        for (int pixels : app_icons::kPixelSizes) {
            const fs::path folder = theme / (std::to_string(pixels) + "x" + std::to_string(pixels)) / "apps";
            if (!MakeFolder(folder) || !WritePng(folder / (icon.name + ".png"), app_icons::Paint(icon, pixels)))
                return 1;
        }
    }
    return 0;
}
