// A load's resolver must find what DriveMap::ToHost finds, list each folder
// at most once however many of its names differ in case, stay right when
// the page decoders use it from several threads, and see a file taken away
// or added since the listing the way a load expects.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TempTree.h"
#include "core/locate/PathResolver.h"

namespace folivo {
namespace {

namespace fs = std::filesystem;
using testing::Sjis;
using testing::TempTree;

// Counts the listings of each folder, then lists it for real.
class CountingLister {
public:
    TPathResolver::Lister Function() {
        return [this](const fs::path& folder) {
            {
                std::lock_guard lock(mutex_);
                ++counts_[folder.string()];
            }
            return TPathResolver::ListFolder(folder);
        };
    }
    std::map<std::string, int> Counts() const {
        std::lock_guard lock(mutex_);
        return counts_;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, int> counts_;
};

std::string PageName(int i, const char* prefix, const char* extension) {
    std::string digits = std::to_string(i);
    return prefix + std::string(3 - digits.size(), '0') + digits + extension;
}

class PathResolverTest : public ::testing::Test {
protected:
    PathResolverTest() { drives.Set('E', tree.Root()); }

    TempTree tree;
    DriveMap drives;
};

TEST_F(PathResolverTest, FindsWhatTheDriveMapFinds) {
    tree.File("Scans/Vol1/P001.JPG");
    tree.File("Scans/Vol1/p002.jpg");
    tree.File("Scans/Vol1/Both.jpg");
    tree.File("Scans/Vol1/BOTH.JPG");
    tree.File("Scans/Vol1/both.jpg");
    tree.File("Scans/表紙/Ｐ１.jpg");
    tree.Folder("Scans/Empty");
    const char* const paths[] = {
        "e:\\scans\\vol1\\p001.jpg",       // differs in case at every level
        "E:\\SCANS\\VOL1\\P002.JPG",       // upper where the disk is lower
        "e:\\Scans\\Vol1\\P001.JPG",       // exact
        "e:\\scans\\vol1\\both.jpg",       // an exact name before those folding alike
        "e:\\scans\\vol1\\BOTH.jpg",       // none exact: the first in byte order
        "e:\\scans\\vol1\\p003.jpg",       // no such file
        "e:\\scans\\gone\\p001.jpg",       // no such folder: kept as given from there on
        "e:\\scans\\empty\\x\\..\\..\\vol1\\p001.jpg",
        "e:\\scans\\vol1\\",               // a folder
        "e:\\",                            // the drive's root
        "q:\\scans\\p001.jpg",             // no such drive
        "scans\\p001.jpg",                 // no drive letter
    };
    TPathResolver resolver(drives);
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        Result<fs::path> expected = drives.ToHost(path);
        Result<TResolvedLocation> found = resolver.Resolve(path);
        ASSERT_EQ(found.ok(), expected.ok());
        if (expected) EXPECT_EQ(found->Host(), *expected);
    }
    // Full-width letters are not folded: "ｐ１" is not "Ｐ１".
    const std::string fullWidth = Sjis("e:\\scans\\表紙\\Ｐ１.jpg");
    const std::string otherCase = Sjis("e:\\scans\\表紙\\ｐ１.jpg");
    EXPECT_TRUE(resolver.FileExists(fullWidth));
    EXPECT_FALSE(resolver.FileExists(otherCase));
    EXPECT_EQ(resolver.Resolve(otherCase)->Host(), *drives.ToHost(otherCase));
}

TEST_F(PathResolverTest, TestsAndReadsTheFileItLeadsTo) {
    tree.File("Book/P001.JPG", "picture");
    tree.Folder("Book/Sub");
    TPathResolver resolver(drives);
    EXPECT_TRUE(resolver.FileExists("e:\\book\\p001.jpg"));
    EXPECT_EQ(*resolver.ReadFile("e:\\book\\p001.jpg"), "picture");
    EXPECT_TRUE(resolver.OpenFile("e:\\book\\p001.jpg"));

    EXPECT_FALSE(resolver.FileExists("e:\\book\\sub"));
    EXPECT_FALSE(resolver.OpenFile("e:\\book\\sub"));
    EXPECT_FALSE(resolver.FileExists("e:\\book\\p002.jpg"));
    EXPECT_FALSE(resolver.ReadFile("e:\\book\\p002.jpg"));
    EXPECT_FALSE(resolver.FileExists("q:\\book\\p001.jpg"));
    Result<std::string> unmapped = resolver.ReadFile("q:\\book\\p001.jpg");
    ASSERT_FALSE(unmapped);
    EXPECT_FALSE(unmapped.error().message.empty());

    // The file itself is asked of the file system each time.
    fs::remove(tree.Root() / "Book/P001.JPG");
    EXPECT_FALSE(resolver.FileExists("e:\\book\\p001.jpg"));
    EXPECT_FALSE(resolver.ReadFile("e:\\book\\p001.jpg"));
}

// A 500-page book made on Windows names its pages in lower case; the disk
// holds them in upper case. Every page is tested and read, as a load does,
// yet each folder on the way is listed once.
TEST_F(PathResolverTest, ListsEachFolderOnceForALoad) {
    constexpr int kPages = 500;
    for (int i = 1; i <= kPages; ++i) tree.File("Scans/Vol1/" + PageName(i, "P", ".JPG"));
    tree.File("Scans/Vol2/P001.JPG");
    CountingLister lister;
    TPathResolver resolver(drives, lister.Function());
    for (int i = 1; i <= kPages; ++i) {
        const std::string path = "e:\\scans\\vol1\\" + PageName(i, "p", ".jpg");
        ASSERT_TRUE(resolver.FileExists(path)) << path;
        ASSERT_TRUE(resolver.ReadFile(path)) << path;
        ASSERT_TRUE(resolver.FileExists(path)) << path;
    }
    EXPECT_TRUE(resolver.FileExists("e:\\SCANS\\VOL2\\p001.jpg"));
    EXPECT_FALSE(resolver.FileExists("e:\\scans\\vol1\\p999.jpg"));

    const std::map<std::string, int> expected = {
        {tree.Root().string(), 1},
        {(tree.Root() / "Scans").string(), 1},
        {(tree.Root() / "Scans" / "Vol1").string(), 1},
        {(tree.Root() / "Scans" / "Vol2").string(), 1},
    };
    EXPECT_EQ(lister.Counts(), expected);
}

// The page decoders of a load resolve through one resolver at once.
TEST_F(PathResolverTest, ManyThreadsShareOneListing) {
    constexpr int kPages = 200;
    for (int i = 1; i <= kPages; ++i) tree.File("Book/" + PageName(i, "P", ".JPG"));
    CountingLister lister;
    TPathResolver resolver(drives, lister.Function());
    std::atomic<int> found{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 1 + t; i <= kPages; i += 4)
                if (resolver.FileExists("e:\\book\\" + PageName(i, "p", ".jpg"))) ++found;
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(found, kPages);
    EXPECT_EQ(lister.Counts().at((tree.Root() / "Book").string()), 1);
}

// Within one load the listing stands: a file added after it is found by its
// exact name, but not by a name that only differs in case; the next load
// finds both.
TEST_F(PathResolverTest, AFileAddedAfterTheListingIsFoundByTheNextLoad) {
    tree.File("Book/P001.JPG");
    TPathResolver load(drives);
    ASSERT_TRUE(load.FileExists("e:\\book\\p001.jpg"));
    tree.File("Book/p002.jpg");
    tree.File("Book/P003.JPG");
    EXPECT_TRUE(load.FileExists("e:\\book\\p002.jpg"));
    EXPECT_FALSE(load.FileExists("e:\\book\\p003.jpg"));

    TPathResolver nextLoad(drives);
    EXPECT_TRUE(nextLoad.FileExists("e:\\book\\p002.jpg"));
    EXPECT_TRUE(nextLoad.FileExists("e:\\book\\p003.jpg"));
}

}  // namespace
}  // namespace folivo
