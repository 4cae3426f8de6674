/*
 * Checks the list of places where books were left, the text it is saved as and the file that holds
 * it. A place is kept under the book's path together with a fingerprint, and is given back only
 * when both match. The list goes through Remember, Serialize and Parse before PlaceOf is asked, so
 * most checks cover the saved form too. PlacesFile wraps such a list: Read comes first and settles
 * whether the file may be written, then places are added in memory and Write saves them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempTree.h"
#include "core/fs/AtomicFile.h"
#include "core/places/ReadingPlaces.h"

namespace folivo {
namespace {

namespace fs = std::filesystem;
using testing::TempTree;

// In order: file size, modification time in nanoseconds, number of pages and hash of the page
// table. With 12 pages, the spreads remembered in these tests all lie inside the book.
const BookFingerprint kPrint{1234, 1700000000123456789, 12, 0xfeedface12345678ull};

TEST(ReadingPlaces, APlaceReadsBackOnlyWithTheFingerprintItWasLeftWith) {
    ReadingPlaces places;
    places.Remember("D:\\scans\\vol1.folvL", kPrint, 6);
    std::optional<ReadingPlaces> reread = ReadingPlaces::Parse(places.Serialize());
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->PlaceOf("D:\\scans\\vol1.folvL", kPrint), 6);

    struct Change {
        const char* what;
        BookFingerprint print;
    };
    // Each row differs from kPrint in a single field, so a comparison that forgot one field would
    // fail under that field's name. The hash differs in one bit only.
    const Change changes[] = {
        {"file size", {1235, kPrint.modifiedNs, kPrint.pages, kPrint.pageTable}},
        {"modification time", {kPrint.fileSize, kPrint.modifiedNs + 1, kPrint.pages, kPrint.pageTable}},
        {"page count", {kPrint.fileSize, kPrint.modifiedNs, 11, kPrint.pageTable}},
        {"page table", {kPrint.fileSize, kPrint.modifiedNs, kPrint.pages, kPrint.pageTable ^ 1}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        EXPECT_FALSE(reread->PlaceOf("D:\\scans\\vol1.folvL", change.print));
        // The entry is still there: the shelf can tell the book was opened.
        EXPECT_NE(reread->Find("D:\\scans\\vol1.folvL"), nullptr);
    }
}

// Paths are matched as Windows matches them: ASCII letters in any case, but
// never the second byte of a double-byte character (ア is 83 41, ダ 83 5F,
// and 83 61 is ツ: folding its second byte would make two books one).
TEST(ReadingPlaces, BooksAreTheSameWhenOnlyAsciiCaseDiffers) {
    ReadingPlaces places;
    places.Remember("D:\\Scans\\\x83\x41.folvL", kPrint, 4);
    EXPECT_EQ(places.PlaceOf("d:\\SCANS\\\x83\x41.FOLVL", kPrint), 4);
    EXPECT_FALSE(places.PlaceOf("d:\\SCANS\\\x83\x61.FOLVL", kPrint));

    // The same book in another spelling replaces the entry instead of adding a second: one place
    // remains, with spread 8.
    places.Remember("d:\\scans\\\x83\x41.FOLVL", kPrint, 8);
    ASSERT_EQ(places.Places().size(), 1u);
    EXPECT_EQ(places.Places()[0].spread, 8);
}

TEST(ReadingPlaces, KeepsTheThousandBooksLeftMostRecently) {
    ReadingPlaces places;
    // The loop runs from 0 to 1000, which is 1001 books, so b0 has already dropped out when it
    // ends.
    for (int i = 0; i <= 1000; ++i) places.Remember("D:\\b" + std::to_string(i) + ".folvR", kPrint, 2);
    // Leaving the oldest kept book again makes it the most recent.
    places.Remember("D:\\b1.folvR", kPrint, 4);
    // One book more pushes out the oldest. That is now b2, since b1 has just moved to the front,
    // and b3 becomes the oldest one kept.
    places.Remember("D:\\b1001.folvR", kPrint, 2);

    std::optional<ReadingPlaces> reread = ReadingPlaces::Parse(places.Serialize());
    ASSERT_TRUE(reread);
    ASSERT_EQ(reread->Places().size(), 1000u);
    EXPECT_EQ(reread->Places()[0].book, "D:\\b1001.folvR");
    EXPECT_EQ(reread->Places()[1].book, "D:\\b1.folvR");
    EXPECT_EQ(reread->PlaceOf("D:\\b1.folvR", kPrint), 4);
    EXPECT_FALSE(reread->Find("D:\\b0.folvR"));
    EXPECT_FALSE(reread->Find("D:\\b2.folvR"));
    EXPECT_TRUE(reread->Find("D:\\b3.folvR"));
}

TEST(ReadingPlaces, TextThatIsNotAPlacesFileIsNotRead) {
    // The second text has the right form but a later version number in its first line. The third
    // gives its length, 11, because it contains zero bytes that would otherwise cut it short.
    const std::string texts[] = {
        "[PAGE_SPEED]\r\n640*480=50\r\n",
        "Folivo reading places 2\n0\t2\t0\t1\t1\tD:\\a.folvL\n",
        std::string("\x89PNG\r\n\x1a\n\0\0\0", 11),
        "\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ReadingPlaces::Parse(text));
    }
}

// Lines that cannot be read are passed over; a book twice keeps its first
// (latest) place; Windows line ends are taken.
TEST(ReadingPlaces, ReadsTheGoodLinesOfAFileWithBadOnes) {
    // The fields are spread, page count, page table hash in hexadecimal, file size, modification
    // time and path, separated by tabs. Spread 14 of 12 pages is past the end. D:\GOOD.folvL is
    // the first book again in other letters, so its 8 is ignored and 4 stays. A negative time, as
    // in the last line, is valid.
    const std::string text =
        "Folivo reading places 1\r\n"
        "4\t12\tff\t100\t5\tD:\\good.folvL\r\n"
        "x\t12\tff\t100\t5\tD:\\letters.folvL\n"
        "-2\t12\tff\t100\t5\tD:\\negative.folvL\n"
        "14\t12\tff\t100\t5\tD:\\pastTheEnd.folvL\n"
        "2\t12\tff\t100\t5\t\n"
        "2\t12\tzz\t100\t5\tD:\\badHash.folvL\n"
        "2\t12\tff\t100\n"
        "8\t12\tff\t100\t5\tD:\\GOOD.folvL\n"
        "0\t3\t1\t7\t-9\tD:\\old.folvR\n";
    std::optional<ReadingPlaces> places = ReadingPlaces::Parse(text);
    ASSERT_TRUE(places);
    ASSERT_EQ(places->Places().size(), 2u);
    EXPECT_EQ(places->PlaceOf("D:\\good.folvL", {100, 5, 12, 0xff}), 4);
    EXPECT_EQ(places->PlaceOf("D:\\old.folvR", {7, -9, 3, 1}), 0);
}

TEST(ReadingPlaces, FingerprintsFollowTheFileAndThePages) {
    TempTree tree;
    const fs::path book = tree.File("a.folvL", "D:\\p1.jpg,0,0,100,100\r\n");
    BookFingerprint before;
    ASSERT_TRUE(FingerprintFile(before, book));
    // The new contents are longer, so the fingerprints differ by file size even if both writes get
    // the same modification time.
    ASSERT_TRUE(ReplaceFileContents(book, "D:\\p1.jpg,0,0,100,100\r\nD:\\p2.jpg,0,0,100,100\r\n"));
    BookFingerprint after;
    ASSERT_TRUE(FingerprintFile(after, book));
    EXPECT_NE(before, after);
    EXPECT_FALSE(FingerprintFile(after, tree.Root() / "missing.folvL"));

    const std::vector<TRect> pages{{0, 0, 100, 100}, {0, 0, 100, 100}, {100, 0, 200, 100}};
    std::vector<TRect> shifted = pages;
    // Only the second page's rectangle moves. The count stays 3, so the hash alone has to show the
    // change.
    shifted[1] = {100, 0, 200, 100};
    BookFingerprint a, b, c;
    FingerprintPages(a, pages);
    FingerprintPages(b, shifted);
    FingerprintPages(c, std::span(pages).first(2));
    EXPECT_EQ(a.pages, 3);
    EXPECT_NE(a.pageTable, b.pageTable);
    EXPECT_NE(a, c);
}

TEST(PlacesFile, AMissingOrEmptyFileStartsEmptyAndIsWritten) {
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty" : "missing");
        // The tree is made afresh on each pass, so the file written for the missing case cannot be
        // found by the empty one.
        TempTree tree;
        const fs::path file = empty ? tree.File("Folivo.places") : tree.Root() / "Folivo.places";
        PlacesFile places(file);
        places.Read();
        EXPECT_TRUE(places.Places().Places().empty());
        EXPECT_FALSE(places.LeftAlone());
        places.Places().Remember("D:\\a.folvL", kPrint, 2);
        ASSERT_TRUE(places.Write());

        PlacesFile reread(file);
        reread.Read();
        EXPECT_EQ(reread.Places().PlaceOf("D:\\a.folvL", kPrint), 2);
    }
}

// Another program's file, a later version's, or something that is not a
// file at all is never written over: this run keeps its places in memory.
TEST(PlacesFile, AFileThatIsNotOursIsLeftAsItIs) {
    TempTree tree;
    struct Case {
        const char* what;
        fs::path path;
    };
    // The last file begins with a valid first line, followed by 5 MiB of line ends, so its size is
    // the only ground for leaving it alone.
    const Case cases[] = {
        {"another program's", tree.File("a/Folivo.places", "my notes\n")},
        {"a later version's", tree.File("b/Folivo.places", "Folivo reading places 2\nwhatever\n")},
        {"a folder", tree.Folder("c/Folivo.places")},
        {"too large", tree.File("d/Folivo.places", "Folivo reading places 1\n" + std::string(5 << 20, '\n'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = fs::is_regular_file(c.path) ? *ReadFileContents(c.path) : "";
        PlacesFile places(c.path);
        places.Read();
        EXPECT_TRUE(places.LeftAlone());
        places.Places().Remember("D:\\a.folvL", kPrint, 2);
        // Write reports success although it leaves the file untouched: keeping places in memory
        // only is not an error to the caller.
        EXPECT_TRUE(places.Write());
        EXPECT_EQ(places.Places().PlaceOf("D:\\a.folvL", kPrint), 2);
        if (fs::is_regular_file(c.path)) EXPECT_EQ(*ReadFileContents(c.path), before);
        // Holds in both directions: the folder must still be a folder, and none of the files may
        // have become one.
        EXPECT_EQ(fs::is_directory(c.path), std::string(c.what) == "a folder");
    }
}

}  // namespace
}  // namespace folivo
