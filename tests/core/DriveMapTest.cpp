#include <gtest/gtest.h>

#include <cstdlib>

#include "TempTree.h"
#include "core/fs/DriveMap.h"
#include "core/fs/WinFiles.h"

namespace folivo {
namespace {

namespace fs = std::filesystem;
using testing::Sjis;
using testing::TempTree;

TEST(DriveMap, FindsJapaneseNamesAndTakesTheNameThatDiffersOnlyInCase) {
    TempTree tree;
    fs::path page = tree.File("漫画/第1巻/P001.JPG", "jpeg");
    DriveMap map;
    map.Set('D', tree.Root());

    Result<fs::path> exact = map.ToHost(Sjis("D:\\漫画\\第1巻\\P001.JPG"));
    ASSERT_TRUE(exact) << exact.error().message;
    EXPECT_EQ(*exact, page);
    // Book files store paths lower-cased, and the drive letter's case is free.
    Result<fs::path> lowered = map.ToHost(Sjis("d:\\漫画\\第1巻\\p001.jpg"));
    ASSERT_TRUE(lowered);
    EXPECT_EQ(*lowered, page);
}

TEST(DriveMap, FoldsOnlyAsciiLettersInNamesThatMixKanaKanjiAndLetters) {
    // Each UTF-8 kana or kanji has bytes in 0x81-0x9F that must not swallow
    // the letter after them; "ソ" and "表" end in 0x5C in code page 932.
    struct Case {
        const char* onDisk;
        const char* asked;
    };
    const Case cases[] = {
        {"あa.folvL", "あA.folvL"},
        {"Aあ.folvL", "aあ.folvL"},
        {"漢B字c.jpg", "漢b字C.JPG"},
        {"bカナ.png", "Bカナ.PNG"},
        {"ソx", "ソX"},
        {"表Y紙", "表y紙"},
        {"ソ表zソ.folvR", "ソ表Zソ.FOLVR"},
        {"ａ全角.jpg", "ａ全角.JPG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        TempTree tree;
        fs::path file = tree.File(std::string("棚/") + c.onDisk, "x");
        DriveMap map;
        map.Set('D', tree.Root());
        Result<fs::path> found = map.ToHost(Sjis(std::string("D:\\棚\\") + c.asked));
        ASSERT_TRUE(found) << found.error().message;
        EXPECT_EQ(*found, file);
    }

    // Inside a folder whose name ends in 0x5C, and with letters that differ
    // beyond ASCII case, nothing else is taken for a match.
    TempTree tree;
    fs::path inner = tree.File("表A/ソb.jpg", "x");
    tree.File("表A/ソc.jpg", "x");
    tree.File("表A/Ａ.jpg", "x");
    DriveMap map;
    map.Set('D', tree.Root());
    EXPECT_EQ(*map.ToHost(Sjis("D:\\表a\\ソB.JPG")), inner);
    // A full-width letter is not folded: "ａ" does not find "Ａ".
    EXPECT_EQ(*map.ToHost(Sjis("D:\\表a\\ａ.jpg")), tree.Root() / "表A/ａ.jpg");
}

TEST(DriveMap, PrefersTheExactNameAndChoosesAmongCaseTwinsByBytes) {
    TempTree tree;
    tree.File("Dir/a.jpg");
    tree.File("dIR/b.jpg");
    tree.File("x/Page.png");
    tree.File("x/page.png");
    DriveMap map;
    map.Set('D', tree.Root());
    EXPECT_EQ(*map.ToHost("D:\\x\\page.png"), tree.Root() / "x/page.png");
    EXPECT_EQ(*map.ToHost("D:\\x\\Page.png"), tree.Root() / "x/Page.png");
    // Neither exists exactly: "Dir" < "dIR" in bytes.
    EXPECT_EQ(*map.ToHost("D:\\dir\\a.jpg"), tree.Root() / "Dir/a.jpg");
}

TEST(DriveMap, KeepsWhatDoesNotExistAndNeverClimbsAboveTheDrive) {
    TempTree tree;
    tree.Folder("Books");
    DriveMap map;
    map.Set('D', tree.Root() / "Books");
    // A file about to be written keeps its given name in the found folder.
    EXPECT_EQ(*map.ToHost("D:\\New.folvL"), tree.Root() / "Books/New.folvL");
    EXPECT_EQ(*map.ToHost("D:\\a\\B\\c.jpg"), tree.Root() / "Books/a/B/c.jpg");
    EXPECT_EQ(*map.ToHost("D:\\..\\..\\etc\\passwd"), tree.Root() / "Books/etc/passwd");
    EXPECT_EQ(*map.ToHost("d:\\x\\.\\..\\y/z"), tree.Root() / "Books/y/z");
    EXPECT_EQ(*map.ToHost("D:"), tree.Root() / "Books");
    EXPECT_EQ(*map.ToHost("D:\\"), tree.Root() / "Books");
}

TEST(DriveMap, APathWithoutAMappedDriveNamesNoFile) {
    DriveMap map;
    map.Set('D', fs::path("/tmp"));
    map.Set('E', std::nullopt);
    for (std::string path : {"E:\\x.jpg", "C:\\x.jpg", "\\x.jpg", "x.jpg", "", "1:\\x", "\\\\server\\share\\x"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(map.ToHost(path));
    }
    EXPECT_FALSE(map.ToHost("D:\\bad\x85\x40name"));
}

TEST(DriveMap, HostToWindowsUsesTheLongestMappedFolder) {
    TempTree tree;
    DriveMap map = DriveMap::Defaults();
    map.Set('D', tree.Root());
    map.Set('S', tree.Root() / "scans");
    EXPECT_EQ(*map.ToWindows(tree.Root() / "漫画/表紙.folvR"), Sjis("D:\\漫画\\表紙.folvR"));
    EXPECT_EQ(*map.ToWindows(tree.Root() / "scans/p.jpg"), "S:\\p.jpg");
    EXPECT_EQ(*map.ToWindows(tree.Root() / "scans"), "S:\\");
    // "scansX" is not inside "scans".
    EXPECT_EQ(*map.ToWindows(tree.Root() / "scansX"), "D:\\scansX");
    EXPECT_EQ(*map.ToWindows("/etc/hosts"), "Z:\\etc\\hosts");
    EXPECT_EQ(*map.ToWindows("/"), "Z:\\");

    // Round trip through both directions.
    tree.File("漫画/p.png");
    EXPECT_EQ(*map.ToHost(*map.ToWindows(tree.Root() / "漫画/p.png")), tree.Root() / "漫画/p.png");

    // A name code page 932 cannot hold is an error, not a "?".
    EXPECT_FALSE(map.ToWindows(tree.Root() / "caf\xC3\xA9.jpg"));
    DriveMap noRoot;
    noRoot.Set('D', tree.Root());
    EXPECT_FALSE(noRoot.ToWindows("/etc/hosts"));
}

TEST(DriveMap, LoadsTheDrivesFileThenTheEnvironment) {
    TempTree tree;
    tree.File("config/folivo/drives.ini", "[Drives]\r\nD=/srv/scans\r\nE=~/books\r\nf:=/mnt/f\r\nZ=\r\nG=relative\r\n");
    ::setenv("XDG_CONFIG_HOME", (tree.Root() / "config").c_str(), 1);
    ::setenv("FOLIVO_DRIVE_E", "/data/e", 1);
    ::setenv("FOLIVO_DRIVE_H", "", 1);
    DriveMap map = DriveMap::Load();
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("FOLIVO_DRIVE_E");
    ::unsetenv("FOLIVO_DRIVE_H");

    EXPECT_EQ(map.FolderOf('D'), fs::path("/srv/scans"));
    EXPECT_EQ(map.FolderOf('e'), fs::path("/data/e"));
    EXPECT_EQ(map.FolderOf('F'), fs::path("/mnt/f"));
    EXPECT_EQ(map.FolderOf('Z'), std::nullopt);
    EXPECT_EQ(map.FolderOf('G'), std::nullopt);
    EXPECT_EQ(map.FolderOf('H'), std::nullopt);

    DriveMap defaults = DriveMap::Defaults();
    EXPECT_EQ(defaults.FolderOf('Z'), fs::path("/"));
    EXPECT_EQ(defaults.FolderOf('D'), fs::path(std::getenv("HOME")).lexically_normal());
}

}  // namespace
}  // namespace folivo
