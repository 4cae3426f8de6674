// The preview of the current row: which file a row names, how a group row
// reaches its book's first page, the missing-file message, and the zoom
// menu with its snap-back rule.

#include "MakerFixture.h"

namespace zelkit::testing {
namespace {

using Preview = MakerFixture;

// Clicks rows of the list and compares the size of the preview with the size of the picture each
// row names. Pictures are made below the test's E: drive, rows are added with their paths, and a
// click loads the row's file into Image1. The messages the form would show are collected in asked,
// so an empty asked means the file was found. The zoom tests start from a loaded picture and run
// the menu handlers on it, checking both the preview size and the one checked item.
TEST_F(Preview, ShowsTheFileEachKindOfRowNames) {
    struct Case {
        const char* what;
        std::string file;  // below E:\, made with this size
        QSize size;
        std::string prefix;  // what stands before the path in the row
    };
    const std::vector<Case> cases = {
        {"an entry line", "scan/p001.jpg", {40, 30}, "0,0,800,600,"},
        {"a path with commas, whole after the fourth comma", "a,b/c,d.bmp", {24, 18}, "12,0,24,18,"},
        {"a row without a comma is its own path", "scan/solo.jpg", {36, 20}, ""},
        {"a bitmap", "scan/p002.bmp", {17, 11}, "0,0,17,11,"},
    };
    // The pictures differ in size, so a preview left over from the row before can't pass for the
    // current one.
    for (const Case& c : cases) AddRows({c.prefix + Picture(c.file, c.size.width(), c.size.height())});
    for (int row = 0; row < static_cast<int>(cases.size()); ++row) {
        ClickRow(row);
        EXPECT_EQ(PreviewSize(), cases[row].size) << cases[row].what;
        EXPECT_EQ(form1.Image1->Picture().size(), cases[row].size) << cases[row].what;
    }
    EXPECT_TRUE(asked.empty());
}

TEST_F(Preview, ExtensionsAreComparedWithoutCaseAndOthersGoToThePlugIns) {
    std::string pluginFolder = *folivo::HostToWin(ZELKIT_PLUGIN_DIR);
    ASSERT_GT(form1.SusiePlugIn1.LoadPlugIns(pluginFolder + "\\*.spi"), 0);
    // The file is made in lower case and named in upper case by the row, so both the extension and
    // the path have to match without regard to case.
    Picture("scan/upper.jpg", 21, 13);
    AddRows({"0,0,21,13,E:\\SCAN\\UPPER.JPG", "0,0,9,7," + Picture("scan/p.png", 9, 7)});
    ClickRow(0);
    EXPECT_EQ(PreviewSize(), QSize(21, 13));
    ClickRow(1);
    EXPECT_EQ(PreviewSize(), QSize(9, 7));
    // The last pixel of the 9 by 7 picture, which must come out as (56, 30, 64): this shows that
    // the plug-in delivered the whole picture, not only its size.
    EXPECT_EQ(form1.Image1->Picture().pixel(8, 6), qRgb(8 * 7, 6 * 5, 0x40));
    EXPECT_TRUE(asked.empty());
}

TEST_F(Preview, AMissingFileIsReportedAndThePictureStays) {
    AddRows({"0,0,40,30," + Picture("scan/p001.jpg", 40, 30), "0,0,40,30,e:\\scan\\gone.jpg"});
    ClickRow(0);
    ClickRow(1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("リンク先にファイルがありません！"));
    EXPECT_EQ(asked[0].title, QStringLiteral("エラ－"));
    EXPECT_EQ(asked[0].icon, QMessageBox::Critical);
    EXPECT_EQ(asked[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(PreviewSize(), QSize(40, 30));
    EXPECT_EQ(form1.Image1->Picture().size(), QSize(40, 30));
}

TEST_F(Preview, AGroupRowShowsTheFirstPageOfItsBook) {
    const std::string first = Picture("scan/vol1/p001.jpg", 40, 30);
    const std::string second = Picture("scan/vol1/p002.jpg", 50, 20);
    // The first page is the book's first line, not the one with the smallest leading number: 600
    // stands before 0 here, and the preview must be 40 by 30, not 50 by 20.
    tree.File("books/vol1.folvL", "600,0,40,30," + first + "\r\n0,0,50,20," + second + "\r\n");
    tree.File("books/empty.folvR", "");
    form2.Image3Click();
    AddRows({"e:\\books\\vol1.folvL", "e:\\books\\empty.folvR", "e:\\books\\none.folvR"});
    ClickRow(0);
    EXPECT_EQ(PreviewSize(), QSize(40, 30));
    EXPECT_TRUE(asked.empty());
    // A book with no line, or no book at all, names no page.
    ClickRow(1);
    ClickRow(2);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, QStringLiteral("リンク先にファイルがありません！"));
    EXPECT_EQ(asked[1].text, QStringLiteral("リンク先にファイルがありません！"));
    EXPECT_EQ(PreviewSize(), QSize(40, 30));
}

TEST_F(Preview, AGroupRowIsTheBooksPathWholeCommasIncluded) {
    const std::string first = Picture("scan/p001.jpg", 40, 30);
    // The name holds four commas. Read as an entry line, the row would be cut after the fourth and
    // name only vol1.folvL, and the missing-file message would appear.
    tree.File("books/a,b,c,d,vol1.folvL", "0,0,40,30," + first + "\r\n");
    form2.Image3Click();
    AddRows({"e:\\books\\a,b,c,d,vol1.folvL"});
    ClickRow(0);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(PreviewSize(), QSize(40, 30));
}

TEST_F(Preview, AClickInAnEmptyListChangesNothing) {
    const QSize before = PreviewSize();
    form1.ListBox1Click();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(PreviewSize(), before);
    EXPECT_TRUE(form1.Image1->Picture().isNull());
}

// The expected size is the natural size times multiplier, then divided by divisor, in whole
// numbers. For 1/4 a 40 by 30 picture gives 10 by 7, as 30 / 4 drops its remainder.
struct ZoomItem {
    const char* caption;
    void (TForm1::*handler)();
    QAction* TForm1::*item;
    int multiplier;
    int divisor;
};

const std::vector<ZoomItem> kScaledItems = {
    {"×　2", &TForm1::N21Click, &TForm1::N21, 2, 1},      {"×　4", &TForm1::N41Click, &TForm1::N41, 4, 1},
    {"×　6", &TForm1::N61Click, &TForm1::N61, 6, 1},      {"1　/　2", &TForm1::N121Click, &TForm1::N121, 1, 2},
    {"1　/　4", &TForm1::N141Click, &TForm1::N141, 1, 4}, {"1　/　6", &TForm1::N161Click, &TForm1::N161, 1, 6},
};

class Zoom : public MakerFixture {
protected:
    void SetUp() override {
        AddRows({"0,0,40,30," + Picture("scan/p001.jpg", 40, 30), "0,0,36,20," + Picture("scan/p002.jpg", 36, 20)});
        ClickRow(0);
    }

    // Looks through all eight zoom items rather than the expected one alone, so that an old check
    // mark left standing shows up as a second caption.
    std::vector<QString> CheckedItems() const {
        std::vector<QString> checked;
        for (QAction* item :
             {form1.nomal1, form1.N11, form1.N21, form1.N41, form1.N61, form1.N121, form1.N141, form1.N161})
            if (item->isChecked()) checked.push_back(item->text());
        return checked;
    }
};

TEST_F(Zoom, EachScaledItemScalesTheNaturalSizeAndTakesTheCheckMark) {
    EXPECT_EQ(CheckedItems(), std::vector<QString>{QStringLiteral("×　1")});
    for (const ZoomItem& item : kScaledItems) {
        (form1.*item.handler)();
        EXPECT_EQ(PreviewSize(), QSize(40 * item.multiplier / item.divisor, 30 * item.multiplier / item.divisor))
            << item.caption;
        EXPECT_EQ(CheckedItems(), std::vector<QString>{QString::fromUtf8(item.caption)});
        EXPECT_TRUE(form1.Image1->Stretch());
    }
}

TEST_F(Zoom, AFactorNeverMultipliesAnEarlierOne) {
    form1.N41Click();
    form1.N21Click();
    // ×2 after ×4 is 80 by 60, twice the natural size; scaling the size already shown would give
    // 320 by 240.
    EXPECT_EQ(PreviewSize(), QSize(80, 60));
    form1.N21Click();
    EXPECT_EQ(PreviewSize(), QSize(80, 60));
    form1.N11Click();
    EXPECT_EQ(PreviewSize(), QSize(40, 30));
    EXPECT_FALSE(form1.Image1->Stretch());
}

TEST_F(Zoom, NormalFillsThePreviewAreaAndKeepsFillingIt) {
    form1.ScrollBox1->resize(300, 200);
    form1.nomal1Click();
    EXPECT_EQ(PreviewSize(), form1.ScrollBox1->viewport()->size());
    ClickRow(1);
    EXPECT_EQ(PreviewSize(), form1.ScrollBox1->viewport()->size());
    // No row is clicked and no menu item chosen after this resize, so the picture has to follow
    // the area by itself.
    form1.ScrollBox1->resize(260, 180);
    EXPECT_EQ(PreviewSize(), form1.ScrollBox1->viewport()->size());
    EXPECT_EQ(CheckedItems(), std::vector<QString>{QStringLiteral("nomal")});
}

TEST_F(Zoom, ANewRowShowsHalfSizeUnderHalfAndTheNaturalSizeUnderTheOthers) {
    for (const ZoomItem& item : kScaledItems) {
        ClickRow(0);
        (form1.*item.handler)();
        ClickRow(1);
        // Only 1/2 carries over to the next row, so the 36 by 20 picture shows as 18 by 10. Under
        // the others it shows at its natural size, although their item keeps its check mark.
        const bool half = item.item == &TForm1::N121;
        EXPECT_EQ(PreviewSize(), half ? QSize(18, 10) : QSize(36, 20)) << item.caption;
        EXPECT_TRUE((form1.*item.item)->isChecked()) << item.caption;
        ClickRow(0);
        EXPECT_EQ(PreviewSize(), half ? QSize(20, 15) : QSize(40, 30)) << item.caption;
    }
}

}  // namespace
}  // namespace zelkit::testing
