// Folivo installed with `cmake --install` into a prefix of the case's own
// and started with a book, as a file manager starts it: the book is read at
// once, its pages decoded by the installed plug-ins, and the settings go to
// the user's config folder, never beside the installed program.

#include <cstdlib>

#include "BookFiles.h"
#include "FolivoFixture.h"

namespace realwindow {
namespace {

namespace fs = std::filesystem;

constexpr QRgb kRed = 0xD04040, kGreen = 0x40A040;

class FolivoInstalledTest : public FolivoTest {
protected:
    // Installs the build into a prefix below the case's folder; the
    // failure as text.
    std::string Install(const fs::path& prefix) {
        const fs::path log = User().Root() / "install.log";
        const std::string command = std::string("'") + REALWINDOW_CMAKE + "' --install '" + REALWINDOW_BUILD_DIR +
                                    "' --prefix '" + prefix.string() + "' >'" + log.string() + "' 2>&1";
        if (std::system(command.c_str()) != 0) return "the install failed:\n" + User().Read(log);
        return {};
    }
};

TEST_F(FolivoInstalledTest, ABookNamedOnTheCommandLineIsReadAtOnce) {
    const fs::path prefix = User().Root() / "prefix";
    ASSERT_EQ(Install(prefix), "");
    // The second page is a PNG: only the installed plug-in reads it.
    User().Write("library/pages/P001.JPG", FlatJpeg(320, 480, kRed));
    User().Write("library/pages/P002.PNG", FlatPng(320, 480, kGreen));
    const fs::path book = User().Write("library/books/巻1.folvR", BookFileBytes({
                                                                      "0,0,320,480,d:\\pages\\p001.jpg",
                                                                      "0,0,320,480,d:\\pages\\p002.png",
                                                                  }));

    const fs::path bin = prefix / REALWINDOW_INSTALL_BINDIR;
    folivo_ = &Start(bin / "Folivo", {book.string()});
    const std::optional<ClientWindow> window = WaitForWindow(*folivo_, kTitle);
    ASSERT_TRUE(window) << "no window titled \"" << kTitle << "\" appeared";
    window_ = window->id;
    ASSERT_EQ(WaitForSpread(kRed, kGreen), "") << "first spread";

    Hands().Activate(window_);
    ExpectEscapeEndsWithStatusZero();
    const fs::path settings = User().ConfigHome() / "folivo" / "Folivo.ini";
    ASSERT_TRUE(fs::exists(settings));
    EXPECT_FALSE(fs::exists(bin / "Folivo.ini"));
    // The next LOAD starts in the book's folder.
    EXPECT_NE(User().Read(settings).find("LastBookFolder=D:\\books"), std::string::npos) << User().Read(settings);
}

}  // namespace
}  // namespace realwindow
