/*
 * Checks that WriteRows stores rows as CR LF lines and replaces the target as a whole, so that a
 * failed write leaves the earlier content in place. The tests map drive E: to a temporary tree,
 * write through the Windows path and read the result back through the host path. Counting the
 * folder's entries afterwards shows whether a temporary file was left over.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "TempTree.h"
#include "core/book/WriteRows.h"
#include "core/fs/AtomicFile.h"

namespace folivo {
namespace {

namespace fs = std::filesystem;
using testing::ScopedDriveMap;
using testing::TempTree;

DriveMap MapEInto(const TempTree& tree) {
    DriveMap map;
    map.Set('E', tree.Root());
    return map;
}

// The marker text keeps an unreadable file from passing as an empty one, which matters where "" is
// the expected content.
std::string Contents(const fs::path& path) {
    Result<std::string> bytes = ReadFileContents(path);
    return bytes ? *bytes : "<unreadable>";
}

TEST(WriteRows, WritesEachRowWithCrLfAndNothingElse) {
    TempTree tree;
    ScopedDriveMap drives(MapEInto(tree));
    ASSERT_TRUE(WriteRows("E:\\book.folvL", {"600,0,1200,900,e:\\scan\\p001.jpg", "0,0,5,5,"}));
    EXPECT_EQ(Contents(tree.Root() / "book.folvL"), "600,0,1200,900,e:\\scan\\p001.jpg\r\n0,0,5,5,\r\n");

    // An empty list is a valid book: it truncates the previous two rows to a file of zero bytes.
    ASSERT_TRUE(WriteRows("E:\\book.folvL", {}));
    EXPECT_EQ(Contents(tree.Root() / "book.folvL"), "");
    // Only the target is left in the folder: no temporary behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(tree.Root()), fs::directory_iterator()), 1);
}

TEST(WriteRows, ReplacingKeepsTheFilesPermissionsAndWritesThroughALink) {
    TempTree tree;
    ScopedDriveMap drives(MapEInto(tree));
    fs::path real = tree.File("real.gpa", "old\r\n");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(real, tree.Root() / "link.gpa");

    // Replacing the path as given would turn the link into a regular file, so the write has to
    // land on the file behind it and take over its mode, 0640 here.
    ASSERT_TRUE(WriteRows("E:\\link.gpa", {"new"}));
    EXPECT_TRUE(fs::is_symlink(tree.Root() / "link.gpa"));
    EXPECT_EQ(Contents(real), "new\r\n");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(WriteRows, AFailedWriteLeavesTheOldFileIntact) {
    TempTree tree;
    ScopedDriveMap drives(MapEInto(tree));
    const std::string old = "0,0,1,1,e:\\keep.jpg\r\n";
    fs::path book = tree.File("book.folvR", old);

    // A write that runs out of room half-way: the file size limit stands in
    // for a full disk.
    std::vector<std::string> rows(10000, std::string(100, 'x'));
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process; ignored, it lets the write fail with an error that
    // WriteRows can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Lowering just the soft limit allows it to be raised again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Status status = WriteRows("E:\\book.folvR", rows);
    // Restored before the first assertion, because a failing ASSERT returns at once and would
    // leave the limit on the whole test process.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    ASSERT_FALSE(status);
    EXPECT_FALSE(status.error().message.empty());
    EXPECT_EQ(Contents(book), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(tree.Root()), fs::directory_iterator()), 1);

    // A folder that does not exist, or a drive mapped to nothing, fails too.
    EXPECT_FALSE(WriteRows("E:\\missing\\book.folvR", {"x"}));
    EXPECT_FALSE(WriteRows("Q:\\book.folvR", {"x"}));
}

}  // namespace
}  // namespace folivo
