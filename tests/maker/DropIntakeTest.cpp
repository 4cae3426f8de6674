// Files dropped on the main window: images become entry lines with their
// size and lower-cased path, books and groups are expanded, and whatever
// cannot be taken in is named in one message after the drop.

#include <QFontMetrics>

#include "MakerFixture.h"
#include "TestArchives.h"
#include "core/fs/AtomicFile.h"
#include "maker/form/DropIntake.h"

namespace zelkit::testing {
namespace {

using folivo::testing::Sjis;

// A JPEG with every DQT segment taken out: its frame header still reads.
std::string WithoutQuantisationTables(const std::string& jpeg) {
    // The first two bytes are the start-of-image marker, which has no length field and so cannot
    // go through the loop.
    std::string out = jpeg.substr(0, 2);
    std::size_t at = 2;
    // Goes from segment to segment up to the start-of-scan marker 0xDA. Compressed data follows
    // that one, and stepping by lengths would no longer work. The size check keeps the four header
    // bytes within the string.
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at + 1]) != 0xDA) {
        // The length is stored high byte first and counts its own two bytes but not the two of the
        // marker, hence 2 + length for a whole segment. Bytes 0x00 0x43 give 67, so the walk moves
        // on by 69.
        const std::size_t length = static_cast<std::size_t>(static_cast<unsigned char>(jpeg[at + 2]) << 8 |
                                                            static_cast<unsigned char>(jpeg[at + 3]));
        if (static_cast<unsigned char>(jpeg[at + 1]) != 0xDB) out += jpeg.substr(at, 2 + length);
        at += 2 + length;
    }
    // The scan and all that follows are copied as they are, so only decoding the picture can
    // reveal the loss.
    return out + jpeg.substr(at);
}

// Fixture for drops of loose files. The tests write files below the temporary root, drop their
// host paths and compare the rows, the dialogs shown and the messages asked.
class DropIntake : public MakerFixture {
protected:
    // Pictures of the given size below E:\scan; their host paths.
    std::vector<std::filesystem::path> Scans(const std::vector<std::string>& names, int width, int height) {
        // The paths come back in the order of the names given, which becomes the order of the
        // drop.
        std::vector<std::filesystem::path> paths;
        for (const std::string& name : names) {
            Picture("scan/" + name, width, height);
            paths.push_back(Host("scan/" + name));
        }
        return paths;
    }

    // The texts in the order the boxes were opened, so a comparison checks the sequence as well as
    // the wording.
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const TMessageRequest& request : asked) texts.push_back(request.text.toStdString());
        return texts;
    }
};

// The first number of a line is where the page is cut: answer 2 gives 1200 / 2 = 600, answer 1
// gives 0 for a single page.
TEST_F(DropIntake, EachImageBecomesOneLineInThePageModeChosen) {
    struct Case {
        int answer;
        const char* prefix;
    };
    for (const Case& c : {Case{2, "600,0,1200,900,"}, Case{1, "0,0,1200,900,"}}) {
        SCOPED_TRACE(c.answer);
        // The form is shared by both passes, so rows, dialogs and the recorded list are emptied
        // before each.
        form1.Entries.Clear();
        pageModeList.clear();
        shown.clear();
        Make(&TForm2::Image1Click);
        pageModeAnswer = c.answer;
        Drop(Scans({"p001.jpg", "p002.jpg", "p003.jpg"}, 1200, 900));
        EXPECT_EQ(Rows(), (std::vector<std::string>{std::string(c.prefix) + "e:\\scan\\p001.jpg",
                                                    std::string(c.prefix) + "e:\\scan\\p002.jpg",
                                                    std::string(c.prefix) + "e:\\scan\\p003.jpg"}));
        // One entry for three images: the page mode is asked once for the drop and holds for all
        // of its pictures.
        EXPECT_EQ(shown, (std::vector<QDialog*>{&form3}));
        EXPECT_EQ(pageModeList,
                  (std::vector<QString>{QStringLiteral("E:\\scan\\p001.jpg"), QStringLiteral("E:\\scan\\p002.jpg"),
                                        QStringLiteral("E:\\scan\\p003.jpg")}));
        // The dialog's own list is empty again afterwards, so a later drop does not show these
        // names once more.
        EXPECT_EQ(form3.ListBox1->count(), 0);
        EXPECT_TRUE(form1.Entries.Modified());
        EXPECT_TRUE(asked.empty());
    }
    // The preview shows the last image, visible again, and the list has the focus.
    EXPECT_EQ(form1.Image1->Picture().size(), QSize(1200, 900));
    EXPECT_FALSE(form1.Image1->isHidden());
}

// "自動": a picture wider than tall is a spread cut at half its width,
// a tall or square one a page of its own, in one drop.
TEST_F(DropIntake, AutomaticModeMakesSpreadsOfWidePicturesOnly) {
    Make(&TForm2::Image2Click);
    pageModeAnswer = 3;
    // An odd width is halved downwards: 1201 / 2 gives 600.
    Picture("mixed/wide.jpg", 1201, 900);
    Picture("mixed/tall.jpg", 900, 1200);
    // The edge of the rule: at equal sides the picture is not wider than tall, so it stays a
    // single page.
    Picture("mixed/square.bmp", 800, 800);
    Drop({Host("mixed/wide.jpg"), Host("mixed/tall.jpg"), Host("mixed/square.bmp")});
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"600,0,1201,900,e:\\mixed\\wide.jpg", "0,0,900,1200,e:\\mixed\\tall.jpg",
                                        "0,0,800,800,e:\\mixed\\square.bmp"}));
    // The mode remains the one chosen and is not replaced by what a single picture turned out to
    // be.
    EXPECT_EQ(form3.PageMode, 3);
    EXPECT_TRUE(asked.empty());
}

// Sizes must come from the file's contents and paths from its lower-cased name. Odd widths show
// the rounding: 7 gives 3, 9 gives 4 and 11 gives 5.
TEST_F(DropIntake, SizesAndPathsAreThoseOfTheDecodedPictures) {
    std::string pluginFolder = *folivo::HostToWin(ZELKIT_PLUGIN_DIR);
    // Stops here when no plug-in loads, so that such a setup is not mistaken for a wrong row
    // further down.
    ASSERT_GT(form1.SusiePlugIn1.LoadPlugIns(pluginFolder + "\\*.spi"), 0);
    Make(&TForm2::Image2Click);
    Picture("Scan/P001.JPG", 1201, 900);
    Picture("Scan/odd.bmp", 7, 5);
    Picture("Scan/p.png", 9, 7);
    // PNG bytes under a .jpg name: the line has the right 11x3 only if the reader goes by the
    // contents and not by the extension.
    tree.File("Scan/png-named.jpg", folivo::testing::MakePng(11, 3, [](int, int) { return 0x808080u; }));
    Drop({Host("Scan/P001.JPG"), Host("Scan/odd.bmp"), Host("Scan/p.png"), Host("Scan/png-named.jpg")});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"600,0,1201,900,e:\\scan\\p001.jpg", "3,0,7,5,e:\\scan\\odd.bmp",
                                                "4,0,9,7,e:\\scan\\p.png", "5,0,11,3,e:\\scan\\png-named.jpg"}));
    EXPECT_TRUE(asked.empty());
}

TEST_F(DropIntake, ADriveMappedToAHomeFolderGivesItsWindowsPath) {
    folivo::DriveMap map;
    map.Set('D', tree.Root() / "home");
    // Has to be in place before the drop, because the host path is turned into a Windows path
    // while the files are taken in.
    folivo::DriveMap::SetCurrent(map);
    tree.File("home/scans/p001.jpg", folivo::testing::MakeJpeg(1200, 900, [](int, int) { return 0u; }));
    Make(&TForm2::Image1Click);
    Drop({Host("home/scans/p001.jpg")});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"600,0,1200,900,d:\\scans\\p001.jpg"}));
}

// Checks both forms of a name: the rows hold lower-cased Shift_JIS bytes, the page-mode dialog
// gets Unicode text in the original case.
TEST_F(DropIntake, NamesArriveAsCodePageBytesInDropOrder) {
    Make(&TForm2::Image1Click);
    pageModeAnswer = 1;
    Picture("Scan/p002.jpg", 4, 3);
    // The second byte of 表 in Shift_JIS is 0x5C, the same as a backslash, so code that splits or
    // rewrites the path byte by byte would damage this name. The width of 5 tells its row from the
    // other.
    Picture("Scan/表紙.jpg", 5, 3);
    Drop({Host("Scan/p002.jpg"), Host("Scan/表紙.jpg")});
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"0,0,4,3,e:\\scan\\p002.jpg", "0,0,5,3,e:\\scan\\" + Sjis("表紙") + ".jpg"}));
    EXPECT_EQ(pageModeList,
              (std::vector<QString>{QStringLiteral("E:\\Scan\\p002.jpg"), QStringLiteral("E:\\Scan\\表紙.jpg")}));
}

TEST_F(DropIntake, APageModeNeverChosenWritesSinglePages) {
    Make(&TForm2::Image1Click);
    // Stands for a dialog left without a choice. The mode stays 0 and the line is written as for a
    // single page, not cut at 20.
    pageModeAnswer = 0;
    Drop(Scans({"p001.jpg"}, 40, 30));
    EXPECT_EQ(form3.PageMode, 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0,0,40,30,e:\\scan\\p001.jpg"}));
}

TEST_F(DropIntake, TheIntakeRunsOnlyAfterTheDropEventHasReturned) {
    Make(&TForm2::Image1Click);
    Picture("scan/p001.jpg", 40, 30);
    QMimeData data;
    // The second address is not a local file and must yield no row.
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Host("scan/p001.jpg").string())),
                  QUrl(QStringLiteral("https://example.com/p.jpg"))});
    EXPECT_TRUE(SendDrop(data));
    // The event has been accepted, but neither a dialog nor a row may exist until the event loop
    // runs again.
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(form1.Entries.Count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"20,0,40,30,e:\\scan\\p001.jpg"}));
}

// While a left-reading book is made, a .folvL is expanded, but a .folv or .gpa is skipped with an
// error although both are files of this program.
TEST_F(DropIntake, BooksAreExpandedAndOtherFilesSkippedWithTheirMessagesBeforeTheDialog) {
    Make(&TForm2::Image1Click);
    const std::string longLine(300, 'x');
    // The lines cover a blank one, one with spaces before and a tab after, and one of 300 bytes.
    // The blanks around a line are trimmed, and the long one arrives as pieces of 255 and 45
    // bytes.
    tree.File("books/a.folvL", "0,0,8,8,e:\\a.jpg\r\n\r\n  1,0,2,3,e:\\b.jpg\t\r\n" + longLine + "\r\n");
    tree.File("books/b.folv", "0,0,1,1,e:\\c.jpg\r\n");
    tree.File("books/c.gpa", "e:\\books\\a.folvL\r\n");
    std::vector<std::filesystem::path> drop = Scans({"p001.jpg"}, 20, 10);
    // The books go in front of the picture, so their rows must come first as well.
    drop.insert(drop.begin(), {Host("books/a.folvL"), Host("books/b.folv"), Host("books/c.gpa")});
    Drop(drop);
    // All messages about books come before the page-mode dialog, even though that dialog concerns
    // the same drop.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "message .folvLを展開して追加します。", "message 画像ファイルではないのでスキップします！",
                          "message 画像ファイルではないのでスキップします！", "page-mode dialog"}));
    EXPECT_EQ(asked[0].title, QStringLiteral("展開"));
    EXPECT_EQ(asked[0].icon, QMessageBox::Information);
    EXPECT_EQ(asked[1].title, QStringLiteral("エラ－"));
    EXPECT_EQ(asked[1].icon, QMessageBox::Critical);
    // Blank lines are kept and a line longer than a piece comes as several.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0,0,8,8,e:\\a.jpg", "", "1,0,2,3,e:\\b.jpg", longLine.substr(0, 255),
                                                longLine.substr(255), "10,0,20,10,e:\\scan\\p001.jpg"}));
    // The list was unmodified: it now belongs to the book it came from.
    EXPECT_EQ(form1.Entries.FileName(), "E:\\books\\a.folvL");
    EXPECT_TRUE(form1.Entries.Modified());
}

TEST_F(DropIntake, ABookDroppedIntoAModifiedListLeavesItsFileName) {
    Make(&TForm2::Image2Click);
    tree.File("books/a.folvR", "0,0,8,8,e:\\a.jpg\r\n");
    // Adding the picture marks the list as modified, which is the state that keeps the next book
    // from giving it a name.
    Drop(Scans({"p001.jpg"}, 20, 10));
    Drop({Host("books/a.folvR")});
    // "0" is the name of a list that belongs to no file yet.
    EXPECT_EQ(form1.Entries.FileName(), "0");
    EXPECT_EQ(Rows().back(), "0,0,8,8,e:\\a.jpg");
}

// The rules turn round for a group: a picture is refused, a book is added as a path without being
// opened, and a .gpa is expanded into its lines.
TEST_F(DropIntake, WhileAGroupIsMadeBooksArePathsAndGroupsAreExpanded) {
    Make(&TForm2::Image3Click);
    Picture("scan/p001.jpg", 20, 10);
    tree.File("Books/Vol1.folv", "0,0,20,10,e:\\scan\\p001.jpg\r\n");
    // The second line ends in a bare line feed and must be read just like the one ending in CR LF.
    tree.File("Books/all.gpa", "e:\\Books\\Vol1.folv\r\ne:\\other.folvL\n");
    Drop({Host("scan/p001.jpg"), Host("Books/Vol1.folv"), Host("Books/all.gpa")});
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"*.folv or *.folvL or *.folvR or *.gpaをドラッグしてください！",
                                                        ".gpaを展開して追加します。"}));
    // The same book is listed twice, since duplicates are not removed. The dropped one has the
    // capital drive letter given to dropped paths, the expanded one the text of the group file.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"E:\\Books\\Vol1.folv", "e:\\Books\\Vol1.folv", "e:\\other.folvL"}));
    // The book row was added before the group: the list was modified by then.
    EXPECT_EQ(form1.Entries.FileName(), "0");
    EXPECT_TRUE(form1.Entries.Modified());
}

// With nothing in the list before the drop, the group's rows are its whole content, so the list
// takes over the name of that file.
TEST_F(DropIntake, AGroupDroppedIntoAnUnmodifiedListBecomesItsFile) {
    Make(&TForm2::Image3Click);
    tree.File("Books/all.gpa", "e:\\a.folvL\r\n");
    Drop({Host("Books/all.gpa")});
    EXPECT_EQ(form1.Entries.FileName(), "E:\\Books\\all.gpa");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"e:\\a.folvL"}));
}

// No kind of book has been chosen yet. The page-mode dialog still opens, but the pictures lead to
// no row and no change.
TEST_F(DropIntake, BeforeTheStartMenuIsAnsweredNothingIsAdded) {
    Drop(Scans({"p001.jpg"}, 20, 10));
    EXPECT_EQ(shown, (std::vector<QDialog*>{&form3}));
    EXPECT_EQ(form1.Entries.Count(), 0);
    EXPECT_FALSE(form1.Entries.Modified());
}

TEST_F(DropIntake, WhatCannotBeTakenInIsNamedInOneMessageAndTheRestIsAdded) {
    Make(&TForm2::Image1Click);
    tree.File("scan/broken.jpg", "not a picture");
    tree.File("scan/broken.png", "not a picture either");
    // A sound header over a picture that cannot be decoded (its
    // quantisation tables are gone): found only when the preview decodes
    // it, as the last image of the drop.
    tree.File("scan/lying.jpg",
              WithoutQuantisationTables(folivo::testing::MakeJpeg(8, 8, [](int, int) { return 0u; })));
    std::vector<std::filesystem::path> drop = Scans({"p001.jpg"}, 20, 10);
    drop.push_back(Host("scan/broken.jpg"));
    drop.push_back(Host("scan/broken.png"));
    drop.push_back(Host("books/missing.folvL"));
    // Kept last on purpose: the preview decodes the last image of a drop, and only there does this
    // file fail. Its row must then be missing as well.
    drop.push_back(Host("scan/lying.jpg"));
    Drop(drop);
    // The sound picture stays although four other files of the same drop failed.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"10,0,20,10,e:\\scan\\p001.jpg"}));
    ASSERT_EQ(asked.size(), 2u);  // the book's "expand" message, then the report
    const QString report = asked[1].text;
    EXPECT_TRUE(report.startsWith(QStringLiteral("次のファイルは追加しませんでした。"))) << report.toStdString();
    for (const char* name :
         {"E:\\scan\\broken.jpg", "E:\\scan\\broken.png", "E:\\books\\missing.folvL", "E:\\scan\\lying.jpg"})
        EXPECT_TRUE(report.contains(QString::fromUtf8(name))) << name;
    EXPECT_EQ(asked[1].icon, QMessageBox::Warning);
    EXPECT_EQ(asked[1].title, QStringLiteral("エラ－"));
}

TEST_F(DropIntake, NamesTheViewerCouldNotReadAreRefusedWithTheReason) {
    // Only E:\mapped is a drive here.
    folivo::DriveMap map;
    map.Set('E', tree.Root() / "mapped");
    folivo::DriveMap::SetCurrent(map);
    Make(&TForm2::Image1Click);
    const auto jpeg = folivo::testing::MakeJpeg(20, 10, [](int, int) { return 0u; });
    tree.File("outside.jpg", jpeg);
    // The name is an emoji, which Shift_JIS has no code for, so the row could not hold it.
    tree.File("mapped/\xF0\x9F\x98\x80.jpg", jpeg);
    // "10,0,20,10," and the path: one byte past what the viewer reads.
    const std::string deep = "mapped/" + std::string(120, 'a') + "/" + std::string(113, 'b') + "/p.jpg";
    // 11 bytes of numbers, 3 for e:\, 120 and 113 for the folders, 2 separators and 5 for p.jpg
    // make 254, one too many for a line with numbers.
    tree.File(deep, jpeg);
    // A name just short enough: 253 bytes with the numbers.
    const std::string fits = "mapped/" + std::string(253 - 11 - 3 - 4, 'c') + ".jpg";
    // 11 + 3 + 235 + 4 makes 253, the longest line still accepted.
    tree.File(fits, jpeg);
    Drop({Host("outside.jpg"), Host("mapped/\xF0\x9F\x98\x80.jpg"), Host(deep), Host(fits)});
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].size(), 253u);
    ASSERT_EQ(asked.size(), 1u);
    const std::string report = asked[0].text.toStdString();
    // This file lies under no drive letter and so has no Windows path; the report names it by its
    // host path.
    EXPECT_NE(report.find(Host("outside.jpg").string()), std::string::npos);
    EXPECT_NE(report.find("ドライブ文字を割り当てたフォルダの外にあります"), std::string::npos);
    EXPECT_NE(report.find("Shift_JIS で表せない"), std::string::npos);
    EXPECT_NE(report.find("パスが長すぎます（行が 254 バイト"), std::string::npos);
    EXPECT_NE(report.find("drives.ini"), std::string::npos);
}

TEST_F(DropIntake, LongNamesAreNeverCut) {
    Make(&TForm2::Image3Click);
    // A group line of 254 bytes is read back whole; one of 300 would not be.
    const std::string fits = std::string(120, 'a') + "/" + std::string(119, 'b') + "/book.folvL";
    // 3 + 150 + 1 + 135 + 1 + 10 makes 300 bytes. The length is spread over two folders because a
    // single name on Linux file systems is usually limited to 255 bytes.
    const std::string longer = std::string(150, 'a') + "/" + std::string(135, 'b') + "/book.folvL";
    tree.File(fits, "");
    tree.File(longer, "");
    Drop({Host(fits), Host(longer)});
    // A path too long is refused as a whole and reported with its length; a shortened row would
    // point to a file that does not exist.
    EXPECT_EQ(Rows(), (std::vector<std::string>{Dropped(fits)}));
    EXPECT_EQ(Rows()[0].size(), 254u);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].text.contains(QString::fromStdString(Dropped(longer))));
    EXPECT_TRUE(asked[0].text.contains(QStringLiteral("行が 300 バイト")));
}

// A folder is taken one level deep. Hidden files, books, texts and subfolders are passed over
// without a message, unlike the same kinds of file dropped by name.
TEST_F(DropIntake, AFolderStandsForThePicturesDirectlyInItInNaturalOrder) {
    Make(&TForm2::Image1Click);
    pageModeAnswer = 1;
    // Covers the points of natural order: P1 comes first whatever its case, 2 and 02 are equal as
    // numbers so the b after the digits decides, and 10 comes after both.
    for (const char* name : {"p10.jpg", "p2.jpg", "P1.bmp", "p02b.jpg"}) Picture(std::string("vol/") + name, 4, 3);
    tree.File("vol/notes.txt", "not a picture");
    tree.File("vol/.hidden.jpg", folivo::testing::MakeJpeg(4, 3, [](int, int) { return 0u; }));
    tree.File("vol/inner.folvL", "0,0,1,1,e:\\x.jpg\r\n");
    Picture("vol/sub/p0.jpg", 4, 3);
    Drop({Host("vol")});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0,0,4,3,e:\\vol\\p1.bmp", "0,0,4,3,e:\\vol\\p2.jpg",
                                                "0,0,4,3,e:\\vol\\p02b.jpg", "0,0,4,3,e:\\vol\\p10.jpg"}));
    EXPECT_TRUE(asked.empty());
}

// Pages inside an archive get the archive's path as if it were a folder, lower-cased throughout,
// and are sorted by number within their folder.
TEST_F(DropIntake, AnArchiveStandsForThePicturesInsideItInNaturalOrder) {
    Make(&TForm2::Image1Click);
    pageModeAnswer = 2;
    const std::string jpeg = folivo::testing::MakeJpeg(8, 6, [](int x, int y) { return (x + y) * 0x0A0A0Au; });
    // The entry "Scans/" is a folder without contents and gives no row. The inner archive is
    // skipped in silence, like the text file.
    tree.File("comics/Vol1.CBZ", folivo::testing::MakeArchive(folivo::testing::ArchiveKind::ZipDeflated,
                                                               {{"Scans/", ""},
                                                                {"Scans/P10.JPG", jpeg},
                                                                {"Scans/p2.jpg", jpeg},
                                                                {"表紙.jpg", jpeg},
                                                                {"notes.txt", "not a picture"},
                                                                {"inner.cbz", "an archive is never entered"}}));
    tree.File("comics/broken.cbz", "not a zip");
    // The broken archive comes second, so its failure must not take back the three rows of the
    // first.
    Drop({Host("comics/Vol1.CBZ"), Host("comics/broken.cbz")});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"4,0,8,6,e:\\comics\\vol1.cbz\\scans\\p2.jpg",
                                                "4,0,8,6,e:\\comics\\vol1.cbz\\scans\\p10.jpg",
                                                Sjis("4,0,8,6,e:\\comics\\vol1.cbz\\表紙.jpg")}));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].text.contains(QStringLiteral("broken.cbz"))) << asked[0].text.toStdString();
    EXPECT_TRUE(asked[0].text.contains(QStringLiteral("書庫として読めません"))) << asked[0].text.toStdString();
}

TEST_F(DropIntake, TheListScrollsAcrossItsWidestRow) {
    Make(&TForm2::Image1Click);
    form1.UpdateHorizontalExtent();
    // With no row at all the extent is just the margin of 9 that is added to the widest text
    // below.
    EXPECT_EQ(form1.ListBox1->HorizontalExtent(), 9);
    Drop(Scans({"p1.jpg", "a-much-longer-name.jpg"}, 4, 3));
    const QFontMetrics metrics(form1.ListBox1->font());
    // Measured with the list's own font, as another font would give another width. The row starts
    // with 2 because the picture is 4 wide.
    EXPECT_EQ(form1.ListBox1->HorizontalExtent(),
              metrics.horizontalAdvance(QStringLiteral("2,0,4,3,e:\\scan\\a-much-longer-name.jpg")) + 9);
}

// Records the status bar's text each time it is painted.
class PaintedTexts : public QObject {
public:
    // An event filter sees the paint event before the bar does, so the text noted is the one about
    // to be drawn.
    PaintedTexts(TStatusBar& bar) : FBar(bar) { bar.installEventFilter(this); }
    std::vector<QString> Texts;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) Texts.push_back(FBar.SimpleText());
        // False passes the event on, so the bar still paints itself.
        return false;
    }

private:
    // Only a reference is held: the bar has to outlive this object.
    TStatusBar& FBar;
};

TEST_F(DropIntake, ABigDropShowsProgressAndThenTheKindsTextAgain) {
    Make(&TForm2::Image1Click);
    // A hidden widget gets no paint events, so without this nothing would be recorded.
    form1.show();
    QCoreApplication::processEvents();
    // Read before the drop, because the progress text takes its place in the same bar.
    const QString kindText = form1.StatusBar1->SimpleText();
    std::vector<std::string> names;
    // The loop includes its upper bound, so one image more than the constant is dropped, enough
    // for progress to be shown.
    for (int i = 0; i <= kProgressFromImages; ++i) names.push_back("p" + std::to_string(i) + ".jpg");
    const std::vector<std::filesystem::path> drop = Scans(names, 4, 3);
    PaintedTexts painted(*form1.StatusBar1);
    Drop(drop);
    EXPECT_EQ(form1.Entries.Count(), kProgressFromImages + 1);
    // One arg() call fills both places marked %1, giving the total twice, as the text reads at the
    // last image.
    const QString last = QStringLiteral("画像を取り込んでいます... %1 / %1").arg(kProgressFromImages + 1);
    // Looks among the painted texts, since a text that was set but overwritten before a repaint
    // would not have reached the user.
    EXPECT_NE(std::find(painted.Texts.begin(), painted.Texts.end(), last), painted.Texts.end());
    EXPECT_EQ(form1.StatusBar1->SimpleText(), kindText);
}

}  // namespace
}  // namespace zelkit::testing
