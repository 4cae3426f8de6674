// Replacing a file while the file system refuses, fails or the process is
// killed: the old file stays byte for byte, or the new one is there whole;
// the error says why in Japanese; and nothing of an unfinished save stays
// behind past the next save.

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "FaultInjection.h"
#include "TempTree.h"
#include "core/fs/AtomicFile.h"

namespace folivo::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOld = "old line 1\r\nold line 2\r\n";

std::string NewBytes() { return std::string(20000, 'n') + "\r\n"; }

std::string Contents(const fs::path& file) {
    Result<std::string> bytes = ReadFileContents(file);
    return bytes ? *bytes : "(unreadable)";
}

void ExpectJapanese(const Status& status, const fs::path& target) {
    ASSERT_FALSE(status);
    EXPECT_TRUE(JapaneseApartFrom(status.error().message, target.string()));
}

TEST(AtomicFileFaults, ARefusedSaveKeepsTheOldFileAndLeavesNothing) {
    for (const Fault& fault : RefusingFaults()) {
        SCOPED_TRACE(fault.what);
        TempTree tree;
        const fs::path target = tree.File("book.folvL", kOld);
        {
            ArmedFaults armed(tree.Root(), fault, "atomic file");
            ExpectJapanese(ReplaceFileContents(target, NewBytes()), target);
            EXPECT_GT(armed.Injected(), 0);
        }
        EXPECT_EQ(Contents(target), fault.AfterRename() ? NewBytes() : kOld);
        EXPECT_EQ(UnfinishedSaves(tree.Root()), std::vector<std::string>{});
        // The same save succeeds once the disk is well again.
        EXPECT_TRUE(ReplaceFileContents(target, "again\r\n"));
        EXPECT_EQ(Contents(target), "again\r\n");
    }
}

TEST(AtomicFileFaults, ANewFileIsNotLeftHalfMadeByARefusedSave) {
    for (const Fault& fault : RefusingFaults()) {
        if (fault.AfterRename()) continue;
        SCOPED_TRACE(fault.what);
        TempTree tree;
        ArmedFaults armed(tree.Root(), fault, "atomic file, new");
        EXPECT_FALSE(ReplaceFileContents(tree.Root() / "new.folvL", NewBytes()));
        EXPECT_TRUE(fs::is_empty(tree.Root()));
    }
}

TEST(AtomicFileFaults, ANameThatIsAFolderIsRefusedAndTheFolderKept) {
    TempTree tree;
    const fs::path folder = tree.Folder("vol1.folvL");
    tree.File("vol1.folvL/p001.jpg", "jpeg");
    const Status status = ReplaceFileContents(folder, NewBytes());
    ExpectJapanese(status, folder);
    EXPECT_NE(status.error().message.find("同じ名前のフォルダがあります"), std::string::npos) << status.error().message;
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(Contents(folder / "p001.jpg"), "jpeg");
    EXPECT_EQ(UnfinishedSaves(tree.Root()), std::vector<std::string>{});
}

// Killed at each step of a save, the file is either as it was or wholly
// new; the next save in the folder clears what the killed one left.
TEST(AtomicFileFaults, AKilledSaveLeavesTheOldFileOrTheNewOneWhole) {
    for (const Fault& kill : folivo::testing::KillingFaults()) {
        SCOPED_TRACE(kill.what);
        TempTree tree;
        const fs::path target = tree.File("group.gpa", kOld);
        const std::optional<int> signal = KilledInChild(
            tree.Root(), kill, [&] { (void)ReplaceFileContents(target, NewBytes()); }, "atomic file");
        ASSERT_EQ(signal, SIGKILL);
        EXPECT_EQ(Contents(target), kill.AfterRename() ? NewBytes() : kOld);

        ASSERT_TRUE(ReplaceFileContents(tree.Root() / "other.gpa", "other\r\n"));
        EXPECT_EQ(UnfinishedSaves(tree.Root()), std::vector<std::string>{});
        EXPECT_EQ(Contents(target), kill.AfterRename() ? NewBytes() : kOld);
    }
}

// A save that is still being written, in this process or another, holds
// its temporary file locked; the clearing leaves it alone.
TEST(AtomicFileFaults, TheTemporaryFileOfASaveStillRunningIsLeftAlone) {
    TempTree tree;
    const fs::path running = tree.File(".folivo-RUNNIN", "partial");
    const fs::path abandoned = tree.File(".folivo-ABANDO", "partial");
    const fs::path notOurs = tree.File(".folivo-notes.txt", "mine");
    const int held = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_TRUE(ReplaceFileContents(tree.Root() / "book.folvR", "x\r\n"));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_EQ(Contents(notOurs), "mine");
    ::close(held);
}

// A real file system that fills up, and one mounted read-only, where the
// machine lets the test mount one.
TEST(AtomicFileFaults, AFullOrReadOnlyFileSystemKeepsTheOldFile) {
    TempTree tree;
    SmallFileSystem small(tree.Root() / "small", 64 * 1024);
    if (!small.Mounted()) GTEST_SKIP() << small.Why();
    const fs::path target = tree.Root() / "small/book.folvL";
    ASSERT_TRUE(ReplaceFileContents(target, kOld));
    ASSERT_TRUE(small.Fill());
    ExpectJapanese(ReplaceFileContents(target, NewBytes()), target);
    EXPECT_EQ(Contents(target), kOld);
    EXPECT_EQ(UnfinishedSaves(tree.Root() / "small"), std::vector<std::string>{});

    ASSERT_TRUE(small.MakeReadOnly());
    ExpectJapanese(ReplaceFileContents(target, "x\r\n"), target);
    EXPECT_EQ(Contents(target), kOld);
}

}  // namespace
}  // namespace folivo::testing
