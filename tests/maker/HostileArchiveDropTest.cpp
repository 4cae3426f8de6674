// Archives someone else made, dropped on a book or a group: names that
// would write lines of their own, climb out or cannot be held, members that
// are no files, share their data or point past the archive, clutter other
// programs leave, duplicate names, and two archives of one name. Every
// member left out is named with its reason in the message after the drop,
// clutter is passed over silently, and no row ever holds a line end.

#include <cstdint>

#include "MakerFixture.h"
#include "TestArchives.h"
#include "core/book/WriteRows.h"

namespace zelkit::testing {
namespace {

using folivo::testing::ArchiveKind;
using folivo::testing::HandZipMember;
using folivo::testing::MakeArchive;
using folivo::testing::MakeHandZip;

// Bit 11 of a zip member's flags declares its name to be UTF-8. Page sets it by default, so bytes
// such as FF FE in a name count as malformed UTF-8.
constexpr std::uint16_t kUtf8Flag = 0x0800;

// Overwrites four bytes with v, lowest byte first, as zip stores its numbers: 0x0A0B0C0D becomes
// 0D 0C 0B 0A. The length stays the same, so offsets found earlier still hold. The index is not
// checked: at + 3 must lie inside the string.
void Patch32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The central records of a zip, in order.
std::vector<std::size_t> CentralRecords(const std::string& zip) {
    std::vector<std::size_t> at;
    // Matches the signature that starts each central record, so entry i belongs to member i of the
    // case. The scan covers the whole zip, so the members' own data must not contain these four
    // bytes.
    for (std::size_t i = zip.find("PK\x01\x02"); i != std::string::npos; i = zip.find("PK\x01\x02", i + 1)) at.push_back(i);
    return at;
}

class HostileArchiveDrop : public MakerFixture {
protected:
    // The size 8 x 6 is what the expected rows carry as "0,0,8,6". The largest x + y is 12, giving
    // 0x787878, so no byte carries into the next.
    HostileArchiveDrop() { jpeg = folivo::testing::MakeJpeg(8, 6, [](int x, int y) { return (x + y) * 0x0A0A0Au; }); }

    // A member that is a good picture under the given name. A case then spoils one thing only, and
    // that must be the reason it is left out.
    HandZipMember Page(std::string name, std::uint16_t flags = kUtf8Flag) {
        HandZipMember member;
        member.name = std::move(name);
        member.bytes = jpeg;
        member.flags = flags;
        return member;
    }

    // The last message asked for, which after a drop is the one naming what was left out; empty if
    // nothing was asked.
    QString Report() const { return asked.empty() ? QString() : asked.back().text; }

    std::string jpeg;
};

TEST_F(HostileArchiveDrop, EachMemberLeftOutIsNamedWithWhyAndNoRowHoldsALineEnd) {
    HandZipMember symlink = Page("link.jpg");
    // The upper 16 bits of the attributes hold the Unix mode: 0120000 marks a symbolic link, whose
    // data is its target path.
    symlink.attributes = 0120777u << 16;
    symlink.bytes = "/etc/passwd";
    HandZipMember fifo = Page("fifo.jpg");
    // Type 0010000 is a FIFO and 0020000 below a character device. Both keep the JPEG's bytes, so
    // only the type can get them refused.
    fifo.attributes = 0010644u << 16;
    HandZipMember device = Page("device.jpg");
    device.attributes = 0020644u << 16;

    const struct Case {
        const char* name;
        // A name holding NUL needs its length given, or the string would end there. A literal is
        // split after a hex escape when a hex digit follows, as in "\xC0\xAF" "3.jpg", or the
        // escape would swallow the 3.
        std::vector<HandZipMember> members;
        std::vector<std::string> rows;  // inside the archive
        std::vector<const char*> reported;  // each must be in the message; empty: no message
        // Damages the finished zip in ways a member's fields cannot express; null leaves it as
        // built.
        std::string (*patch)(std::string zip) = nullptr;
    } cases[] = {
        {"a line end in a name writes no line of its own",
         {Page("p1.jpg"), Page("p2.jpg\r\n0,0,2400,3400,z:\\etc\\p7.jpg"), Page("p3.jpg")},
         {"p1.jpg", "p3.jpg"},
         {"p2.jpg??0,0,2400,3400,z:\\etc\\p7.jpg", "制御文字"}},
        {"NUL, tab and DEL in names",
         {Page(std::string("p1\0x.jpg", 8)), Page("p\t2.jpg"), Page("p3\x7F.jpg"), Page("p4.jpg")},
         {"p4.jpg"},
         {"p1?x.jpg", "p?2.jpg", "p3?.jpg", "制御文字"}},
        {"names code page 932 cannot hold",
         {Page("\xF0\x9F\x98\x80.jpg"), Page("p2.jpg"), Page("\xE2\x82\xA9.jpg"), Page("p4.jpg")},
         {"p2.jpg", "p4.jpg"},
         {"Shift_JIS で表せない名前です"}},
        {"bytes that are not UTF-8 under the UTF-8 flag",
         {Page("p1.jpg"), Page("\xFF\xFEp2.jpg"), Page("p\xC0\xAF" "3.jpg")},
         {"p1.jpg"},
         {"??p2.jpg", "p??3.jpg", "UTF-8 ではありません"}},
        {"names that climb out or start from a root",
         {Page("../../x.jpg"), Page("/abs.jpg"), Page("C:\\win.jpg"), Page("\\\\server\\share\\u.jpg"), Page("ok/p1.jpg"),
          Page("ok/../../y.jpg")},
         {"ok\\p1.jpg"},
         {"../../x.jpg", "/abs.jpg", "C:\\win.jpg", "\\\\server\\share\\u.jpg", "ok/../../y.jpg", "書庫の外やルート"}},
        {"links, FIFOs and devices", {symlink, fifo, device, Page("p1.jpg")}, {"p1.jpg"},
         {"link.jpg", "fifo.jpg", "device.jpg", "通常のファイルではありません"}},
        {"clutter of other programs is passed over without a word",
         {Page("__MACOSX/scans/._p1.jpg"), Page("scans/._p1.jpg"), Page("scans/p1.jpg"), Page("Thumbs.db"),
          Page(".hidden.jpg")},
         {"scans\\p1.jpg"},
         {}},
        {"names that differ only in case reach one page each, the later named",
         {Page("p1.jpg"), Page("p2.jpg"), Page("p1.jpg"), Page("P2.JPG"), Page("p3.jpg")},
         {"p1.jpg", "p2.jpg", "p3.jpg"},
         {"P2.JPG", "同じ名前"}},
        {"a member whose record points past the archive",
         {Page("p1.jpg"), Page("p2.jpg"), Page("p3.jpg")},
         {"p1.jpg", "p3.jpg"},
         {"p2.jpg", "データの位置が壊れています"},
         [](std::string zip) {
             // Offset 42 of a central record holds the position of the member's local header.
             // Record 1 is p2.jpg, and the zip's size is the first position past its end; p1 and
             // p3 keep theirs.
             Patch32(zip, CentralRecords(zip)[1] + 42, static_cast<std::uint32_t>(zip.size()));
             return zip;
         }},
        {"members sharing one range of data",
         {Page("p1.jpg"), Page("p2.jpg"), Page("p3.jpg"), Page("p4.jpg")},
         {"p4.jpg"},
         {"p1.jpg", "p2.jpg", "p3.jpg", "重なっています"},
         [](std::string zip) {
             const std::vector<std::size_t> records = CentralRecords(zip);
             // p2 and p3 now point at position 0, where p1 begins. All three claim the same data,
             // so p1 is refused with them, while p4 keeps a range of its own.
             for (std::size_t i : {1u, 2u}) Patch32(zip, records[i] + 42, 0);
             return zip;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window, so rows and messages of the case before must go first or
        // they would be counted here.
        form1.Entries.Clear();
        asked.clear();
        Make(&TForm2::Image1Click);
        pageModeAnswer = 1;
        std::string zip = MakeHandZip(c.members);
        if (c.patch) zip = c.patch(zip);
        tree.File("a.cbz", zip);
        Drop({Host("a.cbz")});

        std::vector<std::string> expected;
        for (const std::string& row : c.rows) expected.push_back("0,0,8,6,e:\\a.cbz\\" + row);
        EXPECT_EQ(Rows(), expected);
        // With nothing to report, no message at all may appear, not even one without names.
        if (c.reported.empty()) {
            EXPECT_TRUE(asked.empty()) << Report().toStdString();
        } else {
            const std::string report = Report().toStdString();
            EXPECT_NE(report.find("次のファイルは追加しませんでした。"), std::string::npos) << report;
            for (const char* part : c.reported) EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
        }
        // Saved, the book holds one line a row.
        ASSERT_TRUE(folivo::WriteRows("e:\\saved.folvL", Rows()).ok());
        // Each row should end in a single LF. A row with a line end inside would make this count
        // exceed the number of rows.
        std::size_t lines = 0;
        for (char ch : Contents("saved.folvL")) lines += ch == '\n';
        EXPECT_EQ(lines, Rows().size());
    }
}

TEST_F(HostileArchiveDrop, ARowWithALineEndIsNeverWritten) {
    // The first row is good, so the absent file shows that one bad row stops the whole book, not
    // just the rest of it.
    folivo::Status written = folivo::WriteRows("e:\\b.folvL", {"0,0,1,1,e:\\p1.jpg", "0,0,1,1,e:\\p2.jpg\r\n0,0,1,1,z:\\x.jpg"});
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().message.find("改行"), std::string::npos) << written.error().message;
    EXPECT_FALSE(std::filesystem::exists(Host("b.folvL"))) << "nothing written";
}

TEST_F(HostileArchiveDrop, ALooseFileWhoseNameHoldsALineEndIsRefused) {
    Make(&TForm2::Image1Click);
    pageModeAnswer = 1;
    Picture("scan/p1.jpg", 8, 6);
    // Needs a host file system that allows LF in names. Written unchecked, the part after it would
    // read as a row of its own.
    Picture("scan/p2.jpg\n0,0,1,1,p7.jpg", 8, 6);
    Drop({Host("scan")});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0,0,8,6,e:\\scan\\p1.jpg"}));
    EXPECT_NE(Report().toStdString().find("制御文字"), std::string::npos) << Report().toStdString();
}

TEST_F(HostileArchiveDrop, TwoArchivesOfOneNameGiveTwoBooksThatKeepTheirExtensions) {
    Make(&TForm2::Image3Click);
    // Both vol1 archives would give vol1.folvL, so each book keeps its archive's extension:
    // vol1.cbz.folvL and vol1.7z.folvL. vol2 has no rival and becomes plain vol2.folvL.
    tree.File("comics/vol1.cbz", MakeArchive(ArchiveKind::ZipDeflated, {{"p1.jpg", jpeg}}));
    tree.File("comics/vol1.7z", MakeArchive(ArchiveKind::SevenZip, {{"q1.jpg", jpeg}, {"q2.jpg", jpeg}}));
    tree.File("comics/vol2.cbz", MakeArchive(ArchiveKind::ZipStored, {{"p1.jpg", jpeg}}));
    answers.push_back(QMessageBox::Yes);
    Drop({Host("comics")});

    EXPECT_EQ(Rows(), (std::vector<std::string>{"E:\\comics\\vol1.7z.folvL", "E:\\comics\\vol1.cbz.folvL",
                                                "E:\\comics\\vol2.folvL"}));
    // Each book's contents are checked too, since two right names could still hide one archive's
    // pages written into both.
    EXPECT_EQ(Contents("comics/vol1.cbz.folvL"), "0,0,8,6,e:\\comics\\vol1.cbz\\p1.jpg\r\n");
    EXPECT_EQ(Contents("comics/vol1.7z.folvL"),
              "0,0,8,6,e:\\comics\\vol1.7z\\q1.jpg\r\n0,0,8,6,e:\\comics\\vol1.7z\\q2.jpg\r\n");
    // No message may speak of a book that was already there: the second vol1 must not be taken for
    // a leftover of the first.
    for (const TMessageRequest& request : asked)
        EXPECT_FALSE(request.text.contains(QStringLiteral("すでにあった"))) << request.text.toStdString();
}

}  // namespace
}  // namespace zelkit::testing
