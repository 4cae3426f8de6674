// A program whose own folder lies on no mapped drive: the user has mapped
// only their library, so Folivo's folder has no Windows name at all. Its
// decoder plug-ins are still found beside it.

#include "BookFiles.h"
#include "FolivoFixture.h"

namespace realwindow {
namespace {

namespace fs = std::filesystem;

constexpr QRgb kCyan = 0x40C0C0, kViolet = 0x8060C0;

class OffDriveProgramTest : public FolivoTest {};

TEST_F(OffDriveProgramTest, PngPagesShowWhenNoDriveHoldsTheProgramFolder) {
    // Z: maps nothing, so no letter holds the program's folder.
    User().Write("config/folivo/drives.ini", "[Drives]\nD=" + User().Library().string() + "\nZ=\n");
    User().Write("library/scans/P001.PNG", FlatPng(320, 480, kCyan));
    User().Write("library/scans/P002.PNG", FlatPng(320, 480, kViolet));
    const fs::path book = User().Write("library/books/png.folvL", BookFileBytes({
                                                                     "0,0,320,480,d:\\scans\\p001.png",
                                                                     "0,0,320,480,d:\\scans\\p002.png",
                                                                 }));
    ASSERT_NO_FATAL_FAILURE(StartFolivo());
    ASSERT_EQ(WaitForTitleScreen(X().ClientArea(window_), {640, 480}), "");
    ASSERT_EQ(OpenThroughDialog(book), "");
    // A left-reading book puts its first page on the right.
    ASSERT_EQ(WaitForSpread(kViolet, kCyan), "") << "the PNG pages of a book read by a program on no drive";
}

}  // namespace
}  // namespace realwindow
