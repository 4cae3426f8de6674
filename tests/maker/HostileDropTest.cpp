// Hostile and big files dropped on the maker: pictures that declare far
// more than their data holds or pass the size limits, files gone before
// they are read, and book and group files far bigger than any made by hand.
// Whatever cannot be taken in is named with its reason in the one report
// after the drop; the rest is taken in, and the maker goes on.

#include "HostilePictures.h"
#include "MakerFixture.h"

namespace zelkit::testing {
namespace {

using namespace folivo::testing;

class HostileDrop : public MakerFixture {
protected:
    HostileDrop() {
        const std::string plugIns = *folivo::HostToWin(ZELKIT_PLUGIN_DIR);
        EXPECT_GE(form1.SusiePlugIn1.LoadPlugIns(plugIns + "\\*.spi"), 3);
    }

    std::filesystem::path File(const std::string& relative, const std::string& bytes) {
        tree.File(relative, bytes);
        return Host(relative);
    }

    QString Report() const { return asked.empty() ? QString() : asked.back().text; }
};

TEST_F(HostileDrop, PicturesTheirDataCannotFillAreRefusedWithTheReason) {
    Make(&TForm2::Image2Click);
    pageModeAnswer = 1;
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;  // empty: taken in
    } pictures[] = {
        {"one.gif", OnePixelGif(), ""},
        {"one.png", OnePixelPng(), ""},
        {"one.jpg", OnePixelJpeg(), ""},
        {"screen.gif", GifHugeScreen(16384), ""},
        {"rle.bmp", RleBmpHuge(16384), "画像の大きさに比べてデータが足りません"},
        {"claims.jpg", JpegClaiming(16384, 16384), "画像の大きさに比べてデータが足りません"},
        {"claims.jpeg", JpegClaiming(16384, 16384), "ファイルが壊れています"},
        {"frame.gif", GifHugeFrame(16384), "ファイルが壊れています"},
        {"interlaced.png", PngHeaderWithTinyData(16384, 16384, true), "ファイルが壊れています"},
        {"huge.png", PngHeaderWithTinyData(30000, 30000, false), "画像が大きすぎます"},
        {"huge.bmp", BmpHeaderOnly(30000, 30000), "BMP ファイルの画像が大きすぎます"},
    };
    std::vector<std::filesystem::path> drop;
    std::vector<std::string> expected;
    for (const auto& p : pictures) {
        drop.push_back(File(std::string("scan/") + p.name, p.bytes));
        if (!*p.reason) expected.push_back(std::string("0,0,1,1,e:\\scan\\") + p.name);
    }
    // Found by the file manager, gone by the time the drop is read.
    drop.push_back(Host("scan/vanished.jpg"));
    drop.push_back(File("scan/last.png", OnePixelPng()));
    expected.push_back("0,0,1,1,e:\\scan\\last.png");
    Drop(drop);

    EXPECT_EQ(Rows(), expected);
    const QString report = Report();
    EXPECT_TRUE(report.startsWith(QStringLiteral("次のファイルは追加しませんでした。"))) << report.toStdString();
    for (const auto& p : pictures) {
        if (!*p.reason) continue;
        SCOPED_TRACE(p.name);
        const QString line = QString::fromStdString(std::string("E:\\scan\\") + p.name) + "\n　画像として読めません: ";
        EXPECT_TRUE(report.contains(line)) << report.toStdString();
    }
    for (const auto& p : pictures) {
        if (*p.reason) {
            EXPECT_TRUE(report.contains(QString::fromUtf8(p.reason))) << p.reason;
        }
    }
    EXPECT_TRUE(
        report.contains(QStringLiteral("E:\\scan\\vanished.jpg\n　画像として読めません: ファイルがありません")) ||
        report.contains(QStringLiteral("E:\\scan\\vanished.jpg\n　ファイルがありません")))
        << report.toStdString();
    EXPECT_EQ(form1.Image1->Picture().size(), QSize(1, 1));
}

// The preview decodes a row's picture again when the row is clicked: a
// picture that has become hostile since is told of (by our own decoders)
// or passed over (by the plug-ins), and the preview keeps what it showed.
TEST_F(HostileDrop, ARowWhosePictureIsNowHostileKeepsThePreview) {
    Make(&TForm2::Image2Click);
    AddRows({"0,0,16384,16384," + Picture("scan/p.jpg", 20, 10), "0,0,16384,16384," + Picture("scan/p.png", 20, 10)});
    ClickRow(1);
    ASSERT_EQ(form1.Image1->Picture().size(), QSize(20, 10));
    tree.File("scan/p.jpg", JpegClaiming(16384, 16384));
    tree.File("scan/p.png", PngHeaderWithTinyData(16384, 16384, true));

    ClickRow(0);
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(asked.back().text.contains(QStringLiteral("画像の大きさに比べてデータが足りません")))
        << asked.back().text.toStdString();
    EXPECT_EQ(form1.Image1->Picture().size(), QSize(20, 10));
    const std::size_t told = asked.size();
    ClickRow(1);
    EXPECT_EQ(asked.size(), told);
    EXPECT_EQ(form1.Image1->Picture().size(), QSize(20, 10));
}

// Book and group files far bigger than hand-made ones are expanded line by
// line, as they stand.
TEST_F(HostileDrop, BigBookAndGroupFilesAreExpandedWhole) {
    std::string book;
    for (int i = 0; i < 5000; ++i) book += "0,0,8,8,e:\\scan\\p" + std::to_string(i) + ".jpg\r\n";
    Make(&TForm2::Image2Click);
    Drop({File("books/long.folvR", book)});
    ASSERT_EQ(Rows().size(), 5000u);
    EXPECT_EQ(Rows()[4999], "0,0,8,8,e:\\scan\\p4999.jpg");

    std::string group;
    for (int i = 0; i < 1500; ++i) group += "e:\\books\\b" + std::to_string(i) + ".folvR\r\n";
    form1.Entries.Clear();
    form1.Entries.SetModified(false);
    Make(&TForm2::Image3Click);
    Drop({File("groups/big.gpa", group)});
    ASSERT_EQ(Rows().size(), 1500u);
    EXPECT_EQ(Rows()[1499], "e:\\books\\b1499.folvR");
}

// A 10 MB line of a book arrives as pieces of 255 bytes, each a row.
TEST_F(HostileDrop, ABookOfOneHugeLineArrivesAsPieces) {
    Make(&TForm2::Image2Click);
    Drop({File("books/one-line.folvR", "0,0,8,8,e:\\a.jpg\r\n" + std::string(10 << 20, 'a'))});
    const std::size_t pieces = ((10u << 20) + 254) / 255;
    ASSERT_EQ(Rows().size(), 1 + pieces);
    EXPECT_EQ(Rows()[1], std::string(255, 'a'));
}

// Files named like books or groups whose bytes are not such text (a
// picture, UTF-16, bytes code page 932 does not hold, prose) add no rows
// and are named with the reason. A book with a few odd lines among its
// rows is taken whole, odd lines and all, as files written elsewhere may
// carry them.
TEST_F(HostileDrop, FilesNamedLikeBooksThatAreNotTheirTextAreRefused) {
    const std::string png = OnePixelPng();
    std::string utf16;  // a book row as UTF-16, as some editors save text
    for (char c : std::string("0,0,8,8,e:\\a.jpg\r\n")) utf16 += {c, '\0'};
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;  // empty: taken in
    } books[] = {
        // A PNG's signature holds line ends before its first NUL.
        {"picture.folvR", png, "本のファイルではありません（3 行目に NUL バイトがあります）"},
        {"utf16.folvR", utf16, "本のファイルではありません（1 行目に NUL バイトがあります）"},
        {"cut.folvR", "0,0,8,8,e:\\a.jpg\r\n0,0,8,8,e:\\p\x81.jpg\r\n",
         "本のファイルではありません（2 行目が Shift_JIS のテキストではありません）"},
        {"ff.folvR", "0,0,8,8,e:\\\xff.jpg\r\n", "本のファイルではありません（1 行目が Shift_JIS のテキストではありません）"},
        {"prose.folvR", "hello\r\nworld\r\n", "本のファイルではありません（本の行がありません）"},
        {"huge.folvR", std::string(10 << 20, 'a'), "本のファイルではありません（本の行がありません）"},
        {"odd.folvR", "0,0,8,8,e:\\a.jpg\r\n# odd\r\n\r\n8,8,e:\\cut\r\n", ""},
        {"empty.folvR", "", ""},
        // A piece of a long line that ends inside a character: 表 is 0x95 0x5C.
        {"long.folvR", "0,0,8,8,e:\\" + std::string(243, 'a') + "\x95\x5c.jpg\r\n", ""},
    };
    Make(&TForm2::Image2Click);
    std::vector<std::filesystem::path> drop;
    for (const auto& b : books) drop.push_back(File(std::string("books/") + b.name, b.bytes));
    Drop(drop);
    const std::string longRow = "0,0,8,8,e:\\" + std::string(243, 'a') + "\x95\x5c.jpg";
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0,0,8,8,e:\\a.jpg", "# odd", "", "8,8,e:\\cut", longRow.substr(0, 255),
                                                longRow.substr(255)}));
    const QString report = Report();
    for (const auto& b : books) {
        SCOPED_TRACE(b.name);
        const QString line = QStringLiteral("E:\\books\\") + QString::fromUtf8(b.name) + QStringLiteral("\n　");
        if (*b.reason) {
            EXPECT_TRUE(report.contains(line + QString::fromUtf8(b.reason))) << report.toStdString();
        } else {
            EXPECT_FALSE(report.contains(line)) << report.toStdString();
        }
    }

    // While a group is made: a junk group is not expanded, nor is a junk
    // book listed.
    form1.Entries.Clear();
    asked.clear();
    Make(&TForm2::Image3Click);
    Drop({File("groups/picture.gpa", png), File("groups/prose.gpa", "my favourite books\r\n"),
          File("groups/odd.gpa", "e:\\a.folvL\r\n; kept\r\n"), Host("books/picture.folvR"),
          File("books/good.folvL", "0,0,8,8,e:\\a.jpg\r\n")});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"e:\\a.folvL", "; kept", "E:\\books\\good.folvL"}));
    EXPECT_TRUE(Report().contains(
        QStringLiteral("E:\\groups\\picture.gpa\n　グル－プファイルではありません（3 行目に NUL バイトがあります）")))
        << Report().toStdString();
    EXPECT_TRUE(
        Report().contains(QStringLiteral("E:\\groups\\prose.gpa\n　グル－プファイルではありません（本のファイルを指す行がありません）")))
        << Report().toStdString();
    EXPECT_TRUE(Report().contains(QStringLiteral("E:\\books\\picture.folvR\n　本のファイルではありません")))
        << Report().toStdString();
}

}  // namespace
}  // namespace zelkit::testing
