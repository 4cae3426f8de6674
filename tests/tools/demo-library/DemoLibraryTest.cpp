// Writes the demo library into a temporary folder, mapped to a drive of its
// own, and reads every file back the way the viewer does.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <map>

#include "BookPlan.h"
#include "DemoLibrary.h"
#include "core/book/FileKind.h"
#include "core/book/LineText.h"
#include "core/book/PageEntry.h"
#include "core/fs/AtomicFile.h"
#include "core/fs/DriveMap.h"

namespace demo_library {
namespace {

namespace fs = std::filesystem;

// A failed read is recorded and yields an empty string, so the calling test goes on and may report
// further failures.
std::string ReadAll(const fs::path& file) {
    folivo::Result<std::string> bytes = folivo::ReadFileContents(file);
    EXPECT_TRUE(bytes.ok()) << file;
    return bytes ? *bytes : std::string();
}

// The lines of a file that ends every line with CR LF; a lone LF or a
// missing last line end fails the test.
std::vector<std::string> CrLfLines(const fs::path& file) {
    const std::string text = ReadAll(file);
    EXPECT_TRUE(text.ends_with("\r\n")) << file;
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Cuts at each LF. For "a\r\nb\r\n" the LFs are at 2 and 5, start moves to 3 and then 6, and 6
    // equals the text's size, which the check after the loop asks for.
    for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
        // The lf > start test comes first so that the byte before the LF belongs to this line and
        // exists even when the LF opens the file.
        EXPECT_TRUE(lf > start && text[lf - 1] == '\r') << file << " line " << lines.size() + 1;
        // The CR stays at the end of the line; callers remove it with TrimLine.
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    EXPECT_EQ(start, text.size()) << file;
    return lines;
}

// Parses a book file into its entries. A line that does not parse fails the test and is left out,
// so the entries after it move up one position.
std::vector<folivo::TPageEntry> Entries(const fs::path& book) {
    std::vector<folivo::TPageEntry> entries;
    for (const std::string& line : CrLfLines(book)) {
        folivo::Result<folivo::TPageEntry> entry = folivo::ParseEntryLine(folivo::TrimLine(line));
        EXPECT_TRUE(entry.ok()) << line;
        if (entry) entries.push_back(*entry);
    }
    return entries;
}

// Every file below a folder, by relative path, with its bytes.
std::map<std::string, std::string> FolderContents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    // Paths relative to the folder are the keys, so two libraries under different roots can be
    // compared, and the map's sorting makes the order of the directory walk irrelevant.
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(folder))
        if (item.is_regular_file()) contents[fs::relative(item.path(), folder).string()] = ReadAll(item.path());
    return contents;
}

// Gives each test a freshly written library in its own temporary folder, with drive E standing for
// that folder. QTemporaryDir deletes the folder when the fixture goes.
class DemoLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        root_ = fs::path(temp_.path().toStdString());
        // The drive must be mapped before the library is written, because the Windows paths in its
        // files are formed through this map.
        drives_.Set('E', root_);
        folivo::Result<WrittenLibrary> written = WriteDemoLibrary(root_ / "Demo", drives_);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an
        // empty library_.
        ASSERT_TRUE(written.ok()) << written.error().message;
        library_ = *written;
    }

    // Turns a Windows path from a written file back into a host path, through the same map the
    // library was written with. On failure it records the path and returns an empty one.
    fs::path HostOf(const std::string& windowsPath) const {
        folivo::Result<fs::path> host = drives_.ToHost(windowsPath);
        EXPECT_TRUE(host.ok()) << windowsPath;
        return host ? *host : fs::path();
    }

    QTemporaryDir temp_;
    fs::path root_;
    folivo::DriveMap drives_;
    WrittenLibrary library_;
};

TEST_F(DemoLibraryTest, BooksAndGroupAreWrittenWhereTheyAreNamed) {
    ASSERT_EQ(library_.books.size(), 2u);
    const std::vector<BookPlan> plans = DemoBooks();
    for (std::size_t i = 0; i < plans.size(); ++i) {
        EXPECT_EQ(library_.books[i], root_ / "Demo" / plans[i].bookFileName);
        EXPECT_TRUE(fs::is_regular_file(library_.books[i])) << library_.books[i];
    }
    EXPECT_EQ(library_.group, root_ / "Demo" / GroupFileName());
    EXPECT_TRUE(fs::is_regular_file(library_.group));
}

TEST_F(DemoLibraryTest, EveryEntryNamesAnImageOfTheSizeItGives) {
    for (const fs::path& book : library_.books) {
        const std::vector<folivo::TPageEntry> entries = Entries(book);
        EXPECT_FALSE(entries.empty()) << book;
        for (const folivo::TPageEntry& entry : entries) {
            EXPECT_TRUE(entry.Path.starts_with("E:\\")) << entry.Path;
            const fs::path host = HostOf(entry.Path);
            ASSERT_TRUE(fs::is_regular_file(host)) << entry.Path;
            // Decodes the real file, so the entry is held against the picture's true size and not
            // against the plan. Left is not checked here, as it differs for spreads.
            const QImage image(QString::fromStdString(host.string()));
            ASSERT_FALSE(image.isNull()) << host;
            EXPECT_EQ(entry.Rect.Top, 0) << host;
            EXPECT_EQ(entry.Rect.Right, image.width()) << host;
            EXPECT_EQ(entry.Rect.Bottom, image.height()) << host;
        }
    }
}

TEST_F(DemoLibraryTest, EachBookHasOneSpreadCutAtItsMiddle) {
    for (const fs::path& book : library_.books) {
        int spreads = 0;
        for (const folivo::TPageEntry& entry : Entries(book)) {
            // The rectangle's Right is the full image width even for a spread; a Left other than
            // zero marks the cut. With Right at 1600, Left has to be 800.
            if (entry.Rect.Left == 0) continue;
            ++spreads;
            EXPECT_EQ(entry.Rect.Left, entry.Rect.Right / 2) << entry.Path;
            EXPECT_GT(entry.Rect.Right, entry.Rect.Bottom) << "a spread is landscape: " << entry.Path;
        }
        EXPECT_EQ(spreads, 1) << book;
    }
}

TEST_F(DemoLibraryTest, PagesAlternateJpegAndPngFiles) {
    for (const fs::path& book : library_.books) {
        const std::vector<folivo::TPageEntry> entries = Entries(book);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string bytes = ReadAll(HostOf(entries[i].Path));
            // The first bytes are checked, not the extension, so a PNG saved under a .jpg name
            // would fail. An entry's position decides the format, which relies on each image
            // having a single entry.
            if (i % 2 == 0)
                EXPECT_TRUE(bytes.starts_with("\xFF\xD8\xFF")) << entries[i].Path << " is not JPEG";
            else
                EXPECT_TRUE(bytes.starts_with("\x89PNG\r\n\x1A\n")) << entries[i].Path << " is not PNG";
        }
    }
}

TEST_F(DemoLibraryTest, GroupListsBothBooksInTheirWindowsForm) {
    const std::vector<std::string> lines = CrLfLines(library_.group);
    // Must hold before the loop below, which uses the same index for the lines and the books.
    ASSERT_EQ(lines.size(), library_.books.size());
    std::vector<std::string> paths;
    for (const std::string& line : lines) paths.emplace_back(folivo::TrimLine(line));
    for (std::size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(HostOf(paths[i]), library_.books[i]) << paths[i];
    // The order of the lines counts: the left-reading book comes first, as in DemoBooks.
    EXPECT_EQ(folivo::FileKindOf(paths[0]), folivo::TFileKind::fkBookLeft);
    EXPECT_EQ(folivo::FileKindOf(paths[1]), folivo::TFileKind::fkBookRight);
}

TEST_F(DemoLibraryTest, WritingAgainElsewhereUnderTheSameDriveGivesTheSameBytes) {
    const fs::path other = root_ / "again";
    folivo::DriveMap drives;
    // Mapping E to the new root gives both libraries the same Windows paths, E:\Demo and below.
    // Under another letter or folder depth the paths inside the books would differ, and so would
    // the bytes.
    drives.Set('E', other);
    folivo::Result<WrittenLibrary> written = WriteDemoLibrary(other / "Demo", drives);
    ASSERT_TRUE(written.ok()) << written.error().message;
    const std::map<std::string, std::string> first = FolderContents(root_ / "Demo");
    // Two empty maps would compare equal, so the first must hold something for the comparison to
    // mean anything.
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(first == FolderContents(other / "Demo"));
}

TEST_F(DemoLibraryTest, WritingAgainInPlaceChangesNoByte) {
    // Taken before the second write. Besides changed bytes, the comparison finds files that
    // appeared or vanished, since each is a key in the map.
    const std::map<std::string, std::string> before = FolderContents(root_ / "Demo");
    folivo::Result<WrittenLibrary> again = WriteDemoLibrary(root_ / "Demo", drives_);
    ASSERT_TRUE(again.ok()) << again.error().message;
    EXPECT_TRUE(before == FolderContents(root_ / "Demo"));
}

// Uses no fixture, because this case needs a map without drives, under which the folder has no
// Windows path to write into the books.
TEST(DemoLibraryOffTheMapTest, FolderNoDriveHoldsFailsWithoutWritingBooks) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const fs::path folder = fs::path(temp.path().toStdString()) / "Demo";
    folivo::DriveMap noDrives;
    folivo::Result<WrittenLibrary> written = WriteDemoLibrary(folder, noDrives);
    // Fatal, since error() is only meaningful to read once the write is known to have failed.
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().message.find("no Windows path"), std::string::npos) << written.error().message;
    EXPECT_FALSE(fs::exists(folder / DemoBooks()[0].bookFileName));
    EXPECT_FALSE(fs::exists(folder / GroupFileName()));
}

}  // namespace
}  // namespace demo_library
