// Archives dropped while a group is made: one question for the drop, then a
// book beside each archive in the direction chosen, listed in the group; a
// book already there is listed and never replaced; declining adds nothing;
// an archive that gives no book is named in the message after the drop.

#include "MakerFixture.h"
#include "TestArchives.h"

namespace zelkit::testing {
namespace {

using folivo::testing::ArchiveKind;
using folivo::testing::MakeArchive;
using folivo::testing::Sjis;

// Fixture with two JPEGs of different size and a small library of archives. Each test queues its
// answers first and then drops, since the boxes open while the drop is being taken in.
class ArchiveBooksDrop : public MakerFixture {
protected:
    // The sizes 8x6 and 12x5 appear in the book lines, so a line shows which picture was measured
    // and not merely which name was listed.
    ArchiveBooksDrop() {
        jpeg = folivo::testing::MakeJpeg(8, 6, [](int x, int y) { return (x + y) * 0x0A0A0Au; });
        wide = folivo::testing::MakeJpeg(12, 5, [](int x, int) { return x * 0x101010u; });
    }

    // Three volumes in a folder below E:\, of each kind of archive we can
    // write, and a loose cover and a text beside them that the group passes
    // over.
    void WriteLibrary(const std::string& folder = "comics") {
        // p10 is packed before p2, so a book that lists p2 first has sorted the names and not
        // copied the order of the archive.
        tree.File(folder + "/Vol1.cbz", MakeArchive(ArchiveKind::ZipDeflated,
                                                  {{"p10.jpg", jpeg}, {"p2.jpg", wide}, {"notes.txt", "text"}}));
        // The folder inside has a Japanese name, which has to reach the book as Shift_JIS bytes.
        tree.File(folder + "/Vol2.7z", MakeArchive(ArchiveKind::SevenZip, {{"第1話/p1.jpg", jpeg}}));
        // Extension and member names are in capitals: the archive must still be recognised, and
        // its line must come out as vol10.zip\scans\p1.jpg.
        tree.File(folder + "/vol10.ZIP", MakeArchive(ArchiveKind::ZipStored, {{"Scans/P1.JPG", wide}}));
        Picture(folder + "/cover.jpg", 4, 3);
        tree.File(folder + "/list.txt", "volumes");
    }

    // Answers the next message box with the button given.
    void Answer(QMessageBox::StandardButton button) { answers.push_back(button); }

    std::string jpeg, wide;
};

// Runs the same drop twice, once for each direction, and checks the question, the rows of the
// group and the bytes of the books.
TEST_F(ArchiveBooksDrop, AFolderOfArchivesBecomesOneBookBesideEachInTheDirectionChosen) {
    struct Case {
        QMessageBox::StandardButton answer;
        const char* extension;
        const char* folder;
    };
    for (const Case& c : {Case{QMessageBox::Yes, ".folvL", "left"}, Case{QMessageBox::No, ".folvR", "right"}}) {
        SCOPED_TRACE(c.extension);
        // The form lives through both passes, so rows and recorded questions of the first would
        // otherwise be counted in the second.
        form1.Entries.Clear();
        asked.clear();
        Make(&TForm2::Image3Click);
        // Each pass has a folder of its own, so the second finds no archive or book left by the
        // first.
        const std::string folder = c.folder;
        WriteLibrary(folder);
        Answer(c.answer);
        Drop({Host(folder)});

        ASSERT_EQ(asked.size(), 1u) << "one question for the drop and nothing else";
        EXPECT_EQ(asked[0].title, QStringLiteral("確認"));
        // Three, because the loose cover and the text file in the folder are not counted.
        EXPECT_TRUE(asked[0].text.contains(QStringLiteral("書庫が 3 個あります"))) << asked[0].text.toStdString();
        EXPECT_EQ(asked[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Volumes in natural order, each book named after its archive.
        const std::string ext = c.extension, in = "E:\\" + folder + "\\", row = "e:\\" + folder + "\\";
        // vol10 follows Vol2 because the digits compare as numbers. Rows of the group keep the
        // spelling of the archive and a capital drive letter, while the lines inside the books are
        // lower-cased.
        EXPECT_EQ(Rows(), (std::vector<std::string>{in + "Vol1" + ext, in + "Vol2" + ext, in + "vol10" + ext}));
        // p2 is the 12x5 picture. It is wider than tall, yet its first number is 0 and not 6, half
        // its width: pages from an archive are written as single pages here.
        EXPECT_EQ(Contents(folder + "/Vol1" + ext),
                  "0,0,12,5," + row + "vol1.cbz\\p2.jpg\r\n0,0,8,6," + row + "vol1.cbz\\p10.jpg\r\n");
        EXPECT_EQ(Contents(folder + "/Vol2" + ext), "0,0,8,6," + row + "vol2.7z\\" + Sjis("第1話") + "\\p1.jpg\r\n");
        EXPECT_EQ(Contents(folder + "/vol10" + ext), "0,0,12,5," + row + "vol10.zip\\scans\\p1.jpg\r\n");
        EXPECT_TRUE(form1.Entries.Modified());
        EXPECT_TRUE(shown.empty()) << "no page-mode dialog: every picture is one page";
    }
}

// The default button follows the last row of the group that has a direction, and is the
// left-reading one when there is no such row.
TEST_F(ArchiveBooksDrop, TheQuestionOffersTheDirectionOfTheBooksTheGroupListsLast) {
    Make(&TForm2::Image3Click);
    tree.File("comics/Vol1.cbz", MakeArchive(ArchiveKind::ZipStored, {{"p1.jpg", jpeg}}));
    tree.File("comics/Vol2.cbz", MakeArchive(ArchiveKind::ZipStored, {{"p1.jpg", jpeg}}));
    // Cancelling leaves the group empty, so the rows added below are the only ones the second
    // question can go by.
    Answer(QMessageBox::Cancel);
    Drop({Host("comics/Vol1.cbz")});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].defaultButton, QMessageBox::Yes) << "an empty group: left-reading, as manga read";
    EXPECT_TRUE(asked[0].text.contains(QStringLiteral("書庫が 1 個あります")));

    // The last row, c.folv, has no direction and is passed over. The one before it, b.folvR,
    // decides, so the default becomes No, the right-reading answer.
    AddRows({"e:\\a.folvL", "e:\\b.folvR", "e:\\c.folv"});
    Answer(QMessageBox::Cancel);
    Drop({Host("comics/Vol1.cbz"), Host("comics/Vol2.cbz")});
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].defaultButton, QMessageBox::No);
    EXPECT_TRUE(asked[1].text.contains(QStringLiteral("書庫が 2 個あります")));
    // The buttons say which direction each makes.
    ASSERT_EQ(asked[1].buttonTexts.size(), 2u);
    EXPECT_EQ(asked[1].buttonTexts[0].first, QMessageBox::Yes);
    EXPECT_TRUE(asked[1].buttonTexts[0].second.contains(QStringLiteral("folvL")));
    EXPECT_EQ(asked[1].buttonTexts[1].first, QMessageBox::No);
    EXPECT_TRUE(asked[1].buttonTexts[1].second.contains(QStringLiteral("folvR")));
}

// Two of the three archives already have a left-reading book. Those must keep their bytes and
// still be listed, and only the third gets a new one.
TEST_F(ArchiveBooksDrop, ABookAlreadyBesideAnArchiveIsListedAsItIsAndTheUserIsTold) {
    Make(&TForm2::Image3Click);
    WriteLibrary();
    // One made by hand earlier, and one whose name differs in case only.
    const std::string own = "0,0,1,1,e:\\comics\\vol1.cbz\\p10.jpg\r\n";
    // The line gives a size of 1x1 where the picture is 8x6, so a book written afresh could not
    // pass for this one.
    tree.File("comics/Vol1.folvL", own);
    tree.File("comics/VOL2.FOLVL", own);
    Answer(QMessageBox::Yes);
    Drop({Host("comics/Vol1.cbz"), Host("comics/Vol2.7z"), Host("comics/vol10.ZIP")});

    EXPECT_EQ(Contents("comics/Vol1.folvL"), own);
    EXPECT_EQ(Contents("comics/VOL2.FOLVL"), own);
    // On a file system that tells case apart, a plain check for Vol2.folvL would miss VOL2.FOLVL
    // and leave two books side by side.
    EXPECT_FALSE(std::filesystem::exists(Host("comics/Vol2.folvL")));
    // The second row is spelled after the archive, Vol2.folvL, although the file found is
    // VOL2.FOLVL.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"E:\\comics\\Vol1.folvL", "E:\\comics\\Vol2.folvL",
                                                "E:\\comics\\vol10.folvL"}));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].icon, QMessageBox::Information);
    const std::string told = asked[1].text.toStdString();
    EXPECT_NE(told.find("上書きせずに"), std::string::npos) << told;
    EXPECT_NE(told.find("E:\\comics\\Vol1.folvL"), std::string::npos) << told;
    EXPECT_NE(told.find("E:\\comics\\Vol2.folvL"), std::string::npos) << told;
    // The book of vol10 was newly made, so the message about books left as they were must not name
    // it.
    EXPECT_EQ(told.find("vol10"), std::string::npos) << told;
}

// The drop mixes a folder of archives with a finished book; cancelling drops the first part and
// keeps the second.
TEST_F(ArchiveBooksDrop, DecliningWritesNothingAndAddsOnlyTheRestOfTheDrop) {
    Make(&TForm2::Image3Click);
    WriteLibrary();
    tree.File("books/a.folvR", "0,0,8,8,e:\\a.jpg\r\n");
    Answer(QMessageBox::Cancel);
    Drop({Host("comics"), Host("books/a.folvR")});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"E:\\books\\a.folvR"}));
    // Both extensions are looked for, as a cancel taken for either direction would leave books of
    // that kind.
    for (const char* book : {"comics/Vol1.folvL", "comics/Vol1.folvR", "comics/Vol2.folvL", "comics/Vol2.folvR"})
        EXPECT_FALSE(std::filesystem::exists(Host(book))) << book;
    EXPECT_EQ(asked.size(), 1u) << "nothing to report after a no";
}

// Each bad item fails at a different stage: the archive does not open, holds no picture, holds a
// picture that cannot be read, or the folder has no archive at all. One good archive among them
// shows that a failure does not stop the rest.
TEST_F(ArchiveBooksDrop, AnArchiveThatGivesNoBookIsNamedWithTheReasonAndTheOthersAreMade) {
    Make(&TForm2::Image3Click);
    tree.File("comics/a-broken.cbz", "not a zip");
    tree.File("comics/b-text.zip", MakeArchive(ArchiveKind::ZipDeflated, {{"readme.txt", "no pictures"}}));
    tree.File("comics/c-good.cbz", MakeArchive(ArchiveKind::ZipDeflated, {{"p1.jpg", jpeg}}));
    // The archive itself is sound and lists a picture, so the failure comes only when that page is
    // measured. It is then reported twice, for the page and for the archive left without pages.
    tree.File("comics/d-bad-pages.cbz", MakeArchive(ArchiveKind::ZipStored, {{"p1.jpg", "not a picture"}}));
    tree.File("empty/notes.txt", "no archives here");
    Picture("empty/p1.jpg", 4, 3);
    Answer(QMessageBox::No);
    Drop({Host("comics"), Host("empty")});

    EXPECT_EQ(Rows(), (std::vector<std::string>{"E:\\comics\\c-good.folvR"}));
    EXPECT_EQ(Contents("comics/c-good.folvR"), "0,0,8,6,e:\\comics\\c-good.cbz\\p1.jpg\r\n");
    for (const char* none : {"comics/a-broken.folvR", "comics/b-text.folvR", "comics/d-bad-pages.folvR"})
        EXPECT_FALSE(std::filesystem::exists(Host(none))) << none;
    ASSERT_EQ(asked.size(), 2u);
    const std::string report = asked[1].text.toStdString();
    EXPECT_EQ(asked[1].icon, QMessageBox::Warning);
    struct Expected {
        const char* name;
        const char* reason;
    };
    for (const Expected& e : {Expected{"E:\\comics\\a-broken.cbz", "書庫として読めません"},
                              Expected{"E:\\comics\\b-text.zip", "書庫の中に画像がありません"},
                              Expected{"E:\\comics\\d-bad-pages.cbz\\p1.jpg", "画像として読めません"},
                              Expected{"E:\\comics\\d-bad-pages.cbz", "読めるものがありません"},
                              Expected{"empty", "フォルダの中に書庫がありません"}}) {
        // The reason is searched for from the name onwards, so it must follow it. The name of
        // d-bad-pages.cbz also begins the name of its page, so the position found may be that of
        // the page; the archive's own reason is still met further on.
        const std::size_t at = report.find(e.name);
        ASSERT_NE(at, std::string::npos) << e.name << " in " << report;
        EXPECT_NE(report.find(e.reason, at), std::string::npos) << e.reason << " in " << report;
    }
}

}  // namespace
}  // namespace zelkit::testing
