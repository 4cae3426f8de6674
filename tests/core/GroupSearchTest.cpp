#include <gtest/gtest.h>

#include "TempTree.h"
#include "core/fs/WinFiles.h"
#include "core/search/GroupSearch.h"

namespace folivo {
namespace {

namespace fs = std::filesystem;
using testing::ScopedDriveMap;
using testing::Sjis;
using testing::TempTree;

// The program lives in C:\apps; drive D is a folder of its own.
class GroupSearch : public ::testing::Test {
protected:
    GroupSearch() {
        DriveMap map;
        map.Set('C', tree.Folder("c"));
        map.Set('D', tree.Folder("d"));
        drives.emplace(std::move(map));
        tree.Folder("c/apps");
    }
    TempTree tree;
    std::optional<ScopedDriveMap> drives;
};

TEST_F(GroupSearch, ListsFoldersDepthFirstInNtfsOrder) {
    tree.Folder("c/apps/b");
    tree.Folder("c/apps/a/x");
    tree.Folder("c/apps/A2");
    std::vector<std::string> list{"D:"};
    AddSubfolders(list, "C:\\apps");
    EXPECT_EQ(list, (std::vector<std::string>{"D:", "C:\\apps\\a", "C:\\apps\\a\\x", "C:\\apps\\A2", "C:\\apps\\b"}));
}

TEST_F(GroupSearch, SkipsHiddenReadOnlyAndLinkedFoldersWithAllBelowThem) {
    tree.File("c/apps/.hidden/in.gpa");
    tree.File("c/apps/ro/in.gpa");
    tree.File("c/apps/ro/deeper/in.gpa");
    fs::permissions(tree.Root() / "c/apps/ro", fs::perms::owner_write, fs::perm_options::remove);
    tree.File("c/apps/real/in.gpa");
    fs::create_directory_symlink(tree.Root() / "c/apps/real", tree.Root() / "c/apps/zlink");
    // A link back up would loop forever if it were followed.
    fs::create_directory_symlink(tree.Root() / "c/apps", tree.Root() / "c/apps/real/up");

    std::vector<TGroupFileFound> found = FindGroupFiles("C:\\apps");
    EXPECT_EQ(found, (std::vector<TGroupFileFound>{{"C:\\apps\\real", "in.gpa"}}));
}

TEST_F(GroupSearch, FindsPlainGroupFilesOnDAndBelowTheProgramFolderOnly) {
    tree.File("d/root.gpa");
    tree.File("d/sub/not-searched.gpa");
    tree.File("c/apps/beside-the-program.gpa");
    tree.File("c/apps/Shelf/Manga.GPA");
    tree.File("c/apps/Shelf/deep/er/far.gpa");
    tree.File("c/apps/Shelf/.secret.gpa");
    tree.File("c/apps/Shelf/locked.gpa");
    fs::permissions(tree.Root() / "c/apps/Shelf/locked.gpa", fs::perms::owner_write, fs::perm_options::remove);
    fs::create_symlink(tree.Root() / "d/root.gpa", tree.Root() / "c/apps/Shelf/linked.gpa");
    tree.File("c/apps/Shelf/book.folvL");
    // A folder whose name ends in 表 (second byte 0x5C) still gets its own "\".
    tree.File("c/apps/表/kanji.gpa");

    std::vector<TGroupFileFound> found = FindGroupFiles("C:\\apps");
    EXPECT_EQ(found, (std::vector<TGroupFileFound>{
                         {"D:", "root.gpa"},
                         {"C:\\apps\\Shelf", "Manga.GPA"},
                         {"C:\\apps\\Shelf\\deep\\er", "far.gpa"},
                         {Sjis("C:\\apps\\表"), "kanji.gpa"},
                     }));
}

TEST_F(GroupSearch, AProgramFolderEndingInASecondByte0x5CIsSearchedBelow) {
    tree.File("c/apps/表/inner/g.gpa");
    std::vector<std::string> list;
    AddSubfolders(list, Sjis("C:\\apps\\表"));
    EXPECT_EQ(list, (std::vector<std::string>{Sjis("C:\\apps\\表\\inner")}));
    EXPECT_EQ(FindGroupFiles(Sjis("C:\\apps\\表")),
              (std::vector<TGroupFileFound>{{Sjis("C:\\apps\\表\\inner"), "g.gpa"}}));
}

TEST_F(GroupSearch, AMissingDriveDOrProgramFolderContributesNothing) {
    tree.File("c/apps/x/g.gpa");
    DriveMap map;
    map.Set('C', tree.Root() / "c");
    ScopedDriveMap noD(std::move(map));
    EXPECT_EQ(FindGroupFiles("C:\\apps"), (std::vector<TGroupFileFound>{{"C:\\apps\\x", "g.gpa"}}));
    EXPECT_TRUE(FindGroupFiles("C:\\nowhere").empty());
    EXPECT_TRUE(FindGroupFiles("").empty());
}

}  // namespace
}  // namespace folivo
