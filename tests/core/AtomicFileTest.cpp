#include <gtest/gtest.h>

#include <string>

#include "TempTree.h"
#include "core/fs/AtomicFile.h"

namespace folivo {
namespace {

namespace fs = std::filesystem;
using testing::TempTree;

// Names of the longest length a folder takes (255 bytes here), in ASCII and
// in UTF-8 Japanese, are created and replaced like any other name, and no
// temporary file is left behind.
TEST(AtomicFile, WritesNamesOfTheLongestLengthTheFolderTakes) {
    std::string kana;
    while (kana.size() + 3 <= 255) kana += "あ";
    const std::string names[] = {std::string(255 - 6, 'n') + ".folvL", kana, std::string(244, 'x')};
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        TempTree tree;
        const fs::path target = tree.Root() / name;

        Status created = ReplaceFileContents(target, "first\r\n");
        ASSERT_TRUE(created) << created.error().message;
        EXPECT_EQ(*ReadFileContents(target), "first\r\n");

        Status replaced = ReplaceFileContents(target, "second\r\n");
        ASSERT_TRUE(replaced) << replaced.error().message;
        EXPECT_EQ(*ReadFileContents(target), "second\r\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(tree.Root()), fs::directory_iterator()), 1);
    }
}

TEST(AtomicFile, ANameTooLongForTheFolderFailsAndLeavesNothing) {
    TempTree tree;
    Status status = ReplaceFileContents(tree.Root() / std::string(256, 'n'), "x");
    EXPECT_FALSE(status);
    EXPECT_EQ(std::distance(fs::directory_iterator(tree.Root()), fs::directory_iterator()), 0);
}

}  // namespace
}  // namespace folivo
