/*
 * Checks the layer that lets Windows paths and masks work on a case-sensitive host file system:
 * mask matching, directory listing, and opening, testing and replacing files. The file tests build
 * a temporary tree, map drive D: to it for their own scope and then use Windows spellings, often
 * in another case than the names on disk. Names come back from a listing in code page 932 bytes,
 * so expected Japanese names pass through Sjis.
 */
#include <gtest/gtest.h>

#include "TempTree.h"
#include "core/fs/WinFiles.h"

namespace folivo {
namespace {

namespace fs = std::filesystem;
using testing::ScopedDriveMap;
using testing::Sjis;
using testing::TempTree;

// Keeps the order of the listing, so comparing the result checks sorting as well as content.
std::vector<std::string> Names(const std::vector<WinDirEntry>& entries) {
    std::vector<std::string> names;
    for (const WinDirEntry& e : entries) names.push_back(e.name);
    return names;
}

TEST(WinMask, MatchesWholeCharactersWithoutRegardToAsciiCase) {
    struct Case {
        std::string name, mask;
        bool match;
    } cases[] = {
        {"shelf.gpa", "*.gpa", true},
        {"SHELF.GPA", "*.gpa", true},
        {"shelf.gpax", "*.gpa", false},
        {"a.spi", "*.SPI", true},
        {"noext", "*.*", true},
        {"x.png", "?.png", true},
        {Sjis("表.png"), "?.png", true},
        {Sjis("表.png"), "??.png", false},
        {"ab", "a*b*", true},
        {"abc.gpa.gpa", "*.gpa", true},
        {"", "*", true},
        {"a", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " ~ " + c.mask);
        EXPECT_EQ(MatchesWinMask(c.name, c.mask), c.match);
    }
}

TEST(ListWinDirectory, ListsInNtfsOrderWithAttributesMapped) {
    TempTree tree;
    tree.File("b.gpa");
    tree.File("A.gpa");
    tree.File("a_.gpa");
    tree.File(".hidden.gpa");
    tree.File("ro.gpa");
    // Taking away the owner's write permission is what the listing reports as read-only.
    fs::permissions(tree.Root() / "ro.gpa", fs::perms::owner_write, fs::perm_options::remove);
    tree.File("note.txt");
    tree.Folder("Sub");
    fs::create_symlink(tree.Root() / "b.gpa", tree.Root() / "link.gpa");
    tree.File("表紙.gpa");
    tree.File("caf\xC3\xA9.gpa");  // no code page 932 name: cannot be listed
    DriveMap map;
    map.Set('D', tree.Root());
    ScopedDriveMap drives(std::move(map));

    std::vector<WinDirEntry> entries = ListWinDirectory("D:\\*.gpa");
    // Upper-cased bytes: ".HIDDEN" < "A" < "A_" < "B" < "LINK" < "RO" < 0x95...
    EXPECT_EQ(Names(entries), (std::vector<std::string>{".hidden.gpa", "A.gpa", "a_.gpa", "b.gpa", "link.gpa", "ro.gpa",
                                                        Sjis("表紙.gpa")}));
    auto find = [&](const std::string& name) {
        for (const WinDirEntry& e : entries)
            if (e.name == name) return e.attributes;
        return WinFileAttributes{};
    };
    EXPECT_TRUE(find("A.gpa").IsPlainFile());
    EXPECT_TRUE(find(".hidden.gpa").hidden);
    EXPECT_TRUE(find("ro.gpa").readOnly);
    EXPECT_TRUE(find("link.gpa").link);
    // The link points to an ordinary file, yet it is reported as a link and not followed.
    EXPECT_FALSE(find("link.gpa").IsPlainFile());

    std::vector<WinDirEntry> all = ListWinDirectory("D:\\*.*");
    // Ten entries were made and nine are listed: the folder, the link and the dot file count, the
    // name that code page 932 lacks does not, and no "." or ".." is added.
    EXPECT_EQ(all.size(), 9u);
    EXPECT_TRUE(ListWinDirectory("D:\\missing\\*.*").empty());
    EXPECT_TRUE(ListWinDirectory("Q:\\*.*").empty());
    // The drive root can be named with or without the separator.
    EXPECT_EQ(ListWinDirectory("D:*.gpa").size(), entries.size());
}

TEST(WinFiles, OpenTestAndReplaceGoThroughTheDriveMap) {
    TempTree tree;
    tree.File("Books/Story.folvL", "0,0,1,1,x\r\n");
    DriveMap map;
    map.Set('D', tree.Root());
    ScopedDriveMap drives(std::move(map));

    EXPECT_TRUE(WinFileExists("d:\\books\\story.folvl"));
    EXPECT_FALSE(WinFileExists("d:\\books"));
    EXPECT_TRUE(WinDirectoryExists("d:\\books"));
    EXPECT_FALSE(WinFileExists("d:\\books\\other.folvl"));
    ASSERT_TRUE(OpenWinFile("D:\\BOOKS\\STORY.FOLVL"));
    // A folder has to be refused explicitly, since on Linux opening one as a stream can succeed
    // and fail only at the first read.
    EXPECT_FALSE(OpenWinFile("D:\\books"));
    EXPECT_FALSE(ReadWinFile("D:\\books"));
    Result<std::ifstream> missing = OpenWinFile("D:\\nothing.folvL");
    ASSERT_FALSE(missing);
    // The system's reason, in the user's language.
    EXPECT_TRUE(missing.error().message.ends_with("(ファイルまたはフォルダが見つかりません)")) << missing.error().message;
    // The line ending comes back as CR LF, so nothing is translated on the way.
    EXPECT_EQ(*ReadWinFile("d:\\books\\story.folvl"), "0,0,1,1,x\r\n");

    // The lower-case path is resolved to the existing "Books/Story.folvL" before writing. Without
    // that step a case-sensitive file system would gain a second file.
    ASSERT_TRUE(ReplaceWinFile("d:\\books\\story.folvl", "new"));
    // The existing file was replaced, not a second one made beside it.
    EXPECT_EQ(*ReadWinFile("D:\\Books\\Story.folvL"), "new");
    EXPECT_FALSE(fs::exists(tree.Root() / "Books/story.folvl"));
}

}  // namespace
}  // namespace folivo
