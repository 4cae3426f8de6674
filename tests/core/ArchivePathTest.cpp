// Book rows that name pages inside archives: the path walks the drive map to
// a regular file named like an archive and goes on inside it, in any case,
// while every other path resolves as before.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TempTree.h"
#include "TestArchives.h"
#include "TestImages.h"
#include "core/image/Bitmap.h"
#include "core/image/PictureFile.h"
#include "core/image/PictureSize.h"
#include "core/locate/PathResolver.h"
#include "core/plugin/SusiePlugIn.h"
#include "core/text/Cp932.h"

namespace folivo {
namespace {

using testing::ArchiveKind;
using testing::MakeArchive;
using testing::TempTree;

std::uint32_t Grey(int x, int y) { return static_cast<std::uint32_t>((x * 7 + y * 3) & 0xFF) * 0x010101u; }

class ArchivePathTest : public ::testing::Test {
protected:
    ArchivePathTest() : resolver(Drives()) {}

    DriveMap Drives() {
        DriveMap drives;
        drives.Set('D', tree.Root());
        return drives;
    }

    TempTree tree;
    TPathResolver resolver;
    TSusiePlugIn noPlugIns;
};

TEST_F(ArchivePathTest, PagesInsideAnArchiveAreFoundInAnyCaseAndDecoded) {
    const std::string jpeg = testing::MakeJpeg(40, 30, Grey);
    for (ArchiveKind kind : {ArchiveKind::ZipStored, ArchiveKind::ZipDeflated, ArchiveKind::SevenZip}) {
        SCOPED_TRACE(static_cast<int>(kind));
        TempTree books;
        DriveMap drives;
        drives.Set('D', books.Root());
        TPathResolver load(drives);
        books.File("Comics/Vol1.CBZ", MakeArchive(kind, {{"Scans/P001.JPG", jpeg}, {"第2話/p002.jpg", jpeg}}));

        const std::string page = "d:\\comics\\vol1.cbz\\scans\\p001.jpg";
        Result<TResolvedLocation> location = load.Resolve(page);
        ASSERT_TRUE(location) << location.error().message;
        EXPECT_TRUE(location->InArchive());
        EXPECT_TRUE(location->IsFile());
        EXPECT_EQ(location->Host(), books.Root() / "Comics" / "Vol1.CBZ");
        EXPECT_EQ(*location->Read(), jpeg);

        Result<TPictureSize> size = ReadPictureSize(load, page);
        ASSERT_TRUE(size) << size.error().message;
        EXPECT_EQ(size->Width, 40);
        EXPECT_EQ(size->Height, 30);

        TBitmap bitmap;
        const PictureLoad decoded = LoadPictureFile(load, *cp932::FromUtf8("d:\\Comics\\VOL1.cbz\\第2話\\P002.JPG"),
                                                    noPlugIns, bitmap);
        EXPECT_EQ(decoded.outcome, PictureLoad::Decoded) << decoded.reason;
        EXPECT_EQ(bitmap.Width(), 40);

        TBitmap none;
        EXPECT_EQ(LoadPictureFile(load, "d:\\comics\\vol1.cbz\\scans\\p003.jpg", noPlugIns, none).outcome,
                  PictureLoad::Missing);
    }
}

TEST_F(ArchivePathTest, AnUnreadableArchiveSaysWhyForEachOfItsPages) {
    tree.File("vol1.cbz", "this was never a zip");
    tree.File("vol2.cbz", MakeArchive(ArchiveKind::ZipStored, {{"p1.jpg", "x"}}, {.legacyZipNames = false, .passphrase = "secret"}));
    struct Case {
        const char* path;
        const char* reason;
    } cases[] = {
        {"d:\\vol1.cbz\\p1.jpg", "書庫として読めません"},
        {"d:\\vol2.cbz\\p1.jpg", "暗号化"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Result<TResolvedLocation> location = resolver.Resolve(c.path);
        ASSERT_TRUE(location);
        EXPECT_TRUE(location->IsFile()) << "the page is there; it cannot be read";
        TBitmap kept;
        kept.SetSize(3, 2);
        const PictureLoad load = LoadPictureFile(resolver, c.path, noPlugIns, kept);
        EXPECT_EQ(load.outcome, PictureLoad::Undecoded);
        EXPECT_NE(load.reason.find(c.reason), std::string::npos) << load.reason;
        EXPECT_EQ(kept.Width(), 3) << "a failed page leaves the bitmap alone";
    }
}

TEST_F(ArchivePathTest, OnlyARegularFileIsEnteredAndNeverAnArchiveInAnArchive) {
    // A folder named like an archive is a folder.
    tree.File("scans.zip/p1.jpg", "loose");
    Result<TResolvedLocation> folder = resolver.Resolve("d:\\scans.zip\\p1.jpg");
    ASSERT_TRUE(folder);
    EXPECT_FALSE(folder->InArchive());
    EXPECT_EQ(*folder->Read(), "loose");

    const std::string inner = MakeArchive(ArchiveKind::ZipStored, {{"p1.jpg", "inner"}});
    tree.File("outer.cbz", MakeArchive(ArchiveKind::ZipStored, {{"inner.cbz", inner}, {"p1.jpg", "outer"}}));
    Result<TResolvedLocation> nested = resolver.Resolve("d:\\outer.cbz\\inner.cbz\\p1.jpg");
    ASSERT_TRUE(nested);
    EXPECT_FALSE(nested->IsFile());
    EXPECT_EQ(*resolver.ReadFile("d:\\outer.cbz\\p1.jpg"), "outer");
    // The archive itself is a file like any other.
    EXPECT_TRUE(resolver.FileExists("d:\\outer.cbz"));
}

TEST_F(ArchivePathTest, ThePageDecodersOfALoadReadOneArchiveAtOnce) {
    std::vector<std::pair<std::string, std::string>> members;
    for (int i = 0; i < 60; ++i) members.emplace_back("p" + std::to_string(i) + ".jpg", std::string(5000 + i * 37, static_cast<char>('a' + i % 26)));
    for (ArchiveKind kind : {ArchiveKind::ZipDeflated, ArchiveKind::SevenZip}) {
        SCOPED_TRACE(static_cast<int>(kind));
        tree.File("many.cbz", MakeArchive(kind, members));
        TPathResolver load(Drives());
        // Decoders taking pages in turn, as a load hands them out.
        std::atomic<int> next{0}, wrong{0};
        std::vector<std::thread> decoders;
        for (int t = 0; t < 3; ++t)
            decoders.emplace_back([&] {
                for (int i; (i = next++) < static_cast<int>(members.size());) {
                    Result<std::string> bytes = load.ReadFile("d:\\many.cbz\\" + members[i].first);
                    if (!bytes || *bytes != members[i].second) ++wrong;
                }
            });
        for (std::thread& decoder : decoders) decoder.join();
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace folivo
