#include <gtest/gtest.h>

#include <cstdio>

#include "TempTree.h"
#include "core/book/FileKind.h"
#include "core/book/LineText.h"
#include "core/fs/WinFiles.h"
#include "core/search/GroupSearch.h"
#include "core/text/Cp932.h"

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

// The maker names the groups it cannot add a book to: those marked
// read-only, found where the others are; hidden and linked ones stay out.
TEST_F(GroupSearch, TellsTheGroupFilesPassedOverForBeingReadOnly) {
    tree.File("d/locked-root.gpa");
    tree.File("c/apps/Shelf/open.gpa");
    tree.File("c/apps/Shelf/locked.gpa");
    tree.File("c/apps/Shelf/.locked-and-hidden.gpa");
    for (const char* locked : {"d/locked-root.gpa", "c/apps/Shelf/locked.gpa", "c/apps/Shelf/.locked-and-hidden.gpa"})
        fs::permissions(tree.Root() / locked, fs::perms::owner_write, fs::perm_options::remove);
    fs::create_symlink(tree.Root() / "d/locked-root.gpa", tree.Root() / "c/apps/Shelf/linked.gpa");

    const TGroupSearch search = SearchGroupFiles("C:\\apps");
    EXPECT_EQ(search.Found, (std::vector<TGroupFileFound>{{"C:\\apps\\Shelf", "open.gpa"}}));
    EXPECT_EQ(search.ReadOnly,
              (std::vector<TGroupFileFound>{{"D:", "locked-root.gpa"}, {"C:\\apps\\Shelf", "locked.gpa"}}));
    EXPECT_EQ(FindGroupFiles("C:\\apps"), search.Found);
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

// A deep tree whose every level holds links back to the program folder and
// to its parent, with 2,000 group files spread over it: the search ends,
// finds every plain group file once and never goes through a link.
TEST_F(GroupSearch, ADeepTreeWithLinksLoopingBackEndsAndFindsEveryGroupOnce) {
    constexpr int kDepth = 40, kGroups = 2000;
    std::string level = "c/apps";
    std::vector<std::string> levels;
    for (int d = 0; d < kDepth; ++d) {
        level += "/d" + std::to_string(d);
        levels.push_back(level);
        tree.Folder(level);
        fs::create_directory_symlink(tree.Root() / "c/apps", tree.Root() / level / "toProgram");
        fs::create_directory_symlink(tree.Root() / level / "..", tree.Root() / level / "toParent");
        fs::create_directory_symlink(tree.Root() / level, tree.Root() / level / "toSelf");
    }
    std::vector<TGroupFileFound> expected;
    for (int d = 0; d < kDepth; ++d) {
        std::string folder = "C:\\apps";
        for (int k = 0; k <= d; ++k) folder += "\\d" + std::to_string(k);
        for (int g = d; g < kGroups; g += kDepth) {
            // Names of equal length keep the expected order that of NTFS.
            char name[16];
            std::snprintf(name, sizeof name, "g%04d.gpa", g);
            tree.File(levels[static_cast<std::size_t>(d)] + "/" + name);
            expected.push_back({folder, name});
        }
    }

    std::vector<std::string> folders;
    AddSubfolders(folders, "C:\\apps");
    EXPECT_EQ(folders.size(), static_cast<std::size_t>(kDepth));
    for (const std::string& folder : folders) EXPECT_EQ(folder.find("to"), std::string::npos) << folder;
    EXPECT_EQ(FindGroupFiles("C:\\apps"), expected);
}

// Folder names that end in every double-byte character whose second byte is
// 0x5C, one for each lead byte: each folder is searched, as itself, and its
// groups' book titles keep the character whole.
TEST_F(GroupSearch, NamesEndingInASecondByte0x5CForEveryLeadByteAreSearchedWhole) {
    std::vector<TGroupFileFound> expected;
    int made = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!cp932::IsLeadByte(static_cast<unsigned char>(lead))) continue;
        const std::string character{static_cast<char>(lead), '\\'};
        // Lead bytes with no character on 0x5C cannot name a file; a
        // character duplicated elsewhere in the code page (the NEC-selected
        // IBM extensions) is listed by the file system as its other bytes.
        Result<std::string> utf8 = cp932::ToUtf8(character);
        if (!utf8) continue;
        Result<std::string> back = cp932::FromUtf8(*utf8);
        if (!back || *back != character) continue;
        ++made;
        tree.File("c/apps/" + *utf8 + "/" + *utf8 + ".gpa");
        expected.push_back({"C:\\apps\\" + character, character + ".gpa"});
        EXPECT_EQ(GroupBookTitle("d:\\shelf\\" + character + "\\" + character + ".folvR "), character);
        EXPECT_EQ(FileKindOf("d:\\" + character + ".folvL"), TFileKind::fkBookLeft);
        EXPECT_EQ(FileExtOf("d:\\" + character), "");
    }
    EXPECT_GT(made, 40);
    std::vector<TGroupFileFound> found = FindGroupFiles("C:\\apps");
    // NTFS order is by upper-cased bytes; the characters are in lead-byte order.
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace folivo
