// The Debian package as cpack builds it: what it holds, what it depends
// on, and a demo library that names its files where the package puts them.

#include <gtest/gtest.h>

#include <algorithm>

#include "Commands.h"
#include "TempTree.h"
#include "core/text/Cp932.h"

namespace install_tests {
namespace {

namespace fs = std::filesystem;

// Builds a real package with cpack and inspects it through dpkg-deb alone, so nothing is installed
// on the machine that runs the test.
TEST(DebianPackage, HoldsBothProgramsWithTheirFilesAndDeclaresWhatTheyNeed) {
    for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps"})
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed (dpkg-dev)";
    folivo::testing::TempTree tree;
    // The -B folder is the temporary tree, so the search below meets just what this run packed and
    // the build folder keeps no package from it.
    const CommandResult packed = RunCommand(
        {INSTALL_TESTS_CPACK, "--config", INSTALL_TESTS_BUILD_DIR "/CPackConfig.cmake", "-B", tree.Root().string()});
    ASSERT_EQ(packed.status, 0) << packed.output;
    fs::path deb;
    // The package is found by its extension, because only the start of its name is fixed here.
    for (const fs::directory_entry& entry : fs::directory_iterator(tree.Root()))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << packed.output;
    EXPECT_TRUE(deb.filename().string().starts_with("folivo_")) << deb;

    const CommandResult contents = RunCommand({"dpkg-deb", "-c", deb.string()});
    ASSERT_EQ(contents.status, 0) << contents.output;
    // The plug-in paths lack the leading "./usr", so the folder above folivo may differ between
    // systems; the others are matched from the root.
    for (const char* file :
         {"./usr/bin/Folivo", "./usr/bin/Zelkit", "/folivo/Plug-in/folivo_png.spi", "/folivo/Plug-in/folivo_webp.spi",
          "/folivo/Plug-in/folivo_avif.spi", "/folivo/Plug-in/folivo_jxl.spi", "/folivo/Plug-in/folivo_heif.spi",
          "./usr/share/applications/folivo.desktop", "./usr/share/applications/zelkit.desktop",
          "./usr/share/mime/packages/folivo.xml", "./usr/share/icons/hicolor/scalable/apps/folivo.svg",
          "./usr/share/icons/hicolor/48x48/apps/zelkit.png", "./usr/share/folivo/Demo/見本 左開き.folvL",
          "./usr/share/folivo/Demo/見本.gpa"})
        EXPECT_NE(contents.output.find(file), std::string::npos) << file;
    // Nothing of the machine that built it.
    EXPECT_EQ(contents.output.find(INSTALL_TESTS_BUILD_DIR), std::string::npos);

    const CommandResult depends = RunCommand({"dpkg-deb", "-f", deb.string(), "Depends"});
    // The last three are platform plug-ins, translations and a font. A program does not link
    // against such things, so a search through its linked libraries would not turn them up.
    for (const char* package : {"libqt6widgets6", "libqt6gui6", "libjpeg62-turbo", "libpng16-16", "libgif7", "libwebp7",
                                "libavif15", "libjxl0.7", "libheif1",
                                "qt6-qpa-plugins", "qt6-translations-l10n", "fonts-ipafont-gothic"})
        EXPECT_NE(depends.output.find(package), std::string::npos) << package << " in " << depends.output;

    // The demo group names the books where the package installs them.
    const CommandResult group = RunCommand(
        {"sh", "-c", "dpkg-deb --fsys-tarfile '" + deb.string() + "' | tar -xOf - './usr/share/folivo/Demo/見本.gpa'"});
    // A shell pipeline returns the status of its last command, here tar, so a demo group absent
    // from the package fails at this point.
    ASSERT_EQ(group.status, 0) << group.output;
    EXPECT_TRUE(group.output.starts_with("Z:\\usr\\share\\folivo\\Demo\\"))
        << folivo::cp932::ToUtf8ForDisplay(group.output);
}

}  // namespace
}  // namespace install_tests
