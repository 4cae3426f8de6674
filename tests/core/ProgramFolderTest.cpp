// Where a program finds what belongs to it: beside itself when it runs from
// a folder of its own, and in the prefix's library and data folders when it
// has been installed.

#include <gtest/gtest.h>

#include <unistd.h>

#include "FakeInstall.h"
#include "TempTree.h"
#include "core/fs/ProgramFolder.h"
#include "core/fs/WinFiles.h"
#include "core/search/GroupSearch.h"

namespace folivo {
namespace {

namespace fs = std::filesystem;
using testing::MakeFakeInstall;
using testing::ScopedDriveMap;
using testing::TempTree;

DriveMap DriveZAt(const fs::path& folder) {
    DriveMap map;
    map.Set('Z', folder);
    return map;
}

TEST(InstalledFolders, AreFoundFromABinFolderWhosePrefixHoldsOurData) {
    TempTree tree;
    const testing::FakeInstall install = MakeFakeInstall(tree.Root() / "usr");
    // A bin folder of another prefix, without our data folder.
    const fs::path otherBin = tree.Folder("opt/bin");
    // A portable folder beside an install: named otherwise than bin.
    const fs::path portable = tree.Folder("usr/folivo");

    std::optional<TInstalledFolders> found = InstalledFolders(install.bin);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Data, install.data);
    EXPECT_EQ(found->PlugIns, install.plugIns);
    EXPECT_TRUE(found->PlugIns.string().starts_with((tree.Root() / "usr").string()));
    // Appending an empty name leaves a trailing separator, and the path's last component is then
    // empty rather than "bin". The install must be found all the same.
    EXPECT_TRUE(InstalledFolders(install.bin / ""));
    // The two refusals have different grounds: the first folder is called bin but its prefix lacks
    // the data folder, the second lies in the right prefix but is not called bin.
    EXPECT_FALSE(InstalledFolders(otherBin));
    EXPECT_FALSE(InstalledFolders(portable));
}

TEST(PlugInFolders, TheProgramsOwnFolderComesBeforeTheInstalledOne) {
    TempTree tree;
    ScopedDriveMap drives(DriveZAt(tree.Root()));
    const testing::FakeInstall install = MakeFakeInstall(tree.Root() / "usr");
    const fs::path portable = tree.Folder("apps/folivo");

    EXPECT_EQ(PlugInFolders(install.bin), (std::vector<fs::path>{install.bin / "Plug-in", install.plugIns}));
    EXPECT_EQ(PlugInFolders(portable), (std::vector<fs::path>{portable / "Plug-in"}));
    // A program no drive holds still has its plug-ins.
    EXPECT_EQ(PlugInFolders("/elsewhere/bin"), (std::vector<fs::path>{"/elsewhere/bin/Plug-in"}));
    // From here to the end of the test no drive is mapped at all, and the installed folder must
    // still be found: the answer is in native paths and may not depend on a drive.
    ScopedDriveMap noDrives{DriveMap{}};
    EXPECT_EQ(PlugInFolders(install.bin), (std::vector<fs::path>{install.bin / "Plug-in", install.plugIns}));
}

TEST(DemoLibraryFolder, LiesInTheDataFolderOfAnInstallAndBesideAPortableProgram) {
    TempTree tree;
    const testing::FakeInstall install = MakeFakeInstall(tree.Root() / "usr");
    EXPECT_EQ(DemoLibraryFolder(install.bin), install.data / "Demo");
    // This folder is never created, so the answer has to come from the path alone.
    EXPECT_EQ(DemoLibraryFolder(tree.Root() / "build/folivo"), tree.Root() / "build/folivo/Demo");
}

TEST(CommandLineFiles, AreMadeAbsoluteAgainstTheCurrentFolder) {
    TempTree tree;
    const fs::path before = fs::current_path();
    // The current folder belongs to the whole process. It is put back before anything is checked,
    // so a failed check cannot leave later tests inside a temporary folder that is about to go.
    fs::current_path(tree.Root());
    const char* argv[] = {"Folivo", "books/巻1.folvL", "/srv/scans/../scans/a.jpg", "./x.gpa"};
    const std::vector<fs::path> files = CommandLineFiles(4, argv);
    fs::current_path(before);
    // The program's own name, argv[0], is not among the files, so a count of 1 gives an empty
    // list. The ".." and "./" are resolved in the result.
    EXPECT_EQ(files,
              (std::vector<fs::path>{tree.Root() / "books/巻1.folvL", "/srv/scans/a.jpg", tree.Root() / "x.gpa"}));
    EXPECT_EQ(CommandLineFiles(1, argv), std::vector<fs::path>{});
}

TEST(GroupSearchWithMoreFolders, SearchesBelowThemAfterTheProgramFolder) {
    TempTree tree;
    ScopedDriveMap drives(DriveZAt(tree.Root()));
    tree.File("usr/bin/sub/mine.gpa");
    tree.File("usr/share/folivo/beside-the-data.gpa");
    tree.File("usr/share/folivo/Demo/demo.gpa");
    // A group file lying directly in the added folder is not reported, only those in folders below
    // it: beside-the-data.gpa is left out and Demo/demo.gpa is found.
    const std::vector<TGroupFileFound> found = FindGroupFiles("Z:\\usr\\bin", {"Z:\\usr\\share\\folivo"});
    EXPECT_EQ(found, (std::vector<TGroupFileFound>{{"Z:\\usr\\bin\\sub", "mine.gpa"},
                                                   {"Z:\\usr\\share\\folivo\\Demo", "demo.gpa"}}));
}

}  // namespace
}  // namespace folivo
