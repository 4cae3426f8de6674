#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "TempTree.h"
#include "TestArchives.h"
#include "core/archive/Archive.h"
#include "core/archive/ArchiveFile.h"
#include "core/archive/ArchiveNames.h"
#include "core/text/Cp932.h"

namespace folivo {
namespace {

using testing::ArchiveKind;
using testing::MakeArchive;
using testing::MakeStoredRar;
using testing::TempTree;
using Members = std::vector<std::pair<std::string, std::string>>;

std::string Pattern(std::size_t size, unsigned seed) { return testing::NoiseBytes(size, seed); }

const std::string kJapaneseName = "第1巻/表紙.jpg";  // UTF-8

Members SampleMembers() {
    return {{"scans/", ""},
            {"scans/p001.jpg", Pattern(70000, 1)},
            {"scans/P002.JPG", std::string(300000, 'a')},  // inflates a lot
            {kJapaneseName, Pattern(1000, 3)},
            {"empty.txt", ""}};
}

struct FormatCase {
    const char* name;
    const char* file;
    std::string (*make)(const Members&);
};

const FormatCase kFormats[] = {
    {"zip stored", "a.cbz", [](const Members& m) { return MakeArchive(ArchiveKind::ZipStored, m); }},
    {"zip deflated", "a.zip", [](const Members& m) { return MakeArchive(ArchiveKind::ZipDeflated, m); }},
    {"zip with code page 932 names", "a.cbz",
     [](const Members& m) { return MakeArchive(ArchiveKind::ZipDeflated, m, {.legacyZipNames = true, .passphrase = {}}); }},
    {"7z", "a.7z", [](const Members& m) { return MakeArchive(ArchiveKind::SevenZip, m); }},
    {"rar with code page 932 names", "a.cbr",
     [](const Members& m) {
         Members legacy;
         for (const auto& [name, bytes] : m) {
             if (name.back() == '/') continue;  // stored RAR of files only
             // libarchive reads a RAR name without its Unicode form by
             // turning every 0x5C byte into "/", the second byte of 表
             // included; WinRAR writes the Unicode form for such names.
             std::string utf8 = name == kJapaneseName ? "第1巻/扉.jpg" : name;
             std::string cp932 = *cp932::FromUtf8(utf8);
             for (char& c : cp932)
                 if (c == '/') c = '\\';
             legacy.emplace_back(cp932, bytes);
         }
         return MakeStoredRar(legacy);
     }},
};

TEST(Archive, EveryFormatListsItsFilesAndReadsThemInAnyOrder) {
    const Members members = SampleMembers();
    const std::string japanese = *cp932::FromUtf8("第1巻\\表紙.jpg");
    for (const FormatCase& format : kFormats) {
        SCOPED_TRACE(format.name);
        TempTree tree;
        auto archive = TArchive::Open(tree.File(format.file, format.make(members)));
        ASSERT_TRUE(archive) << archive.error().message;
        TArchive& a = **archive;

        std::vector<std::string> listed;
        for (const ArchiveMember& m : a.Members()) listed.push_back(m.path);
        const std::string cover = format.make == kFormats[4].make ? *cp932::FromUtf8("第1巻\\扉.jpg") : japanese;
        EXPECT_EQ(listed, (std::vector<std::string>{"scans\\p001.jpg", "scans\\P002.JPG", cover, "empty.txt"}));

        // Backwards, forwards again, and the same member twice: every read
        // gives the member's own bytes.
        for (const char* path : {"empty.txt", "SCANS/p002.jpg", "scans\\P001.JPG", "scans\\p002.jpg", "Empty.TXT"}) {
            SCOPED_TRACE(path);
            const ArchiveMember* m = a.Find(path);
            ASSERT_NE(m, nullptr);
            Result<std::string> bytes = a.Read(*m);
            ASSERT_TRUE(bytes) << bytes.error().message;
            const std::string lower = cp932::AsciiLower(path);
            const std::string& expected = lower.find("p001") != std::string::npos   ? members[1].second
                                          : lower.find("p002") != std::string::npos ? members[2].second
                                                                                    : members[4].second;
            EXPECT_EQ(*bytes, expected);
        }
        const ArchiveMember* coverMember = a.Find(cover);
        ASSERT_NE(coverMember, nullptr);
        EXPECT_EQ(*a.Read(*coverMember), members[3].second);
        EXPECT_EQ(a.Find("scans"), nullptr) << "a folder is no page";
        EXPECT_EQ(a.Find("p001.jpg"), nullptr);
        EXPECT_EQ(a.Find("scans\\p003.jpg"), nullptr);
    }
}

TEST(ArchiveNames, MemberNamesBecomeBookPathsOrAreRefused) {
    struct Case {
        const char* utf8;
        const char* cp932Path;  // nullptr: refused
    } cases[] = {
        {"p001.jpg", "p001.jpg"},
        {"scans/p001.jpg", "scans\\p001.jpg"},
        {"scans\\p001.jpg", "scans\\p001.jpg"},
        {"./scans//p001.jpg", "scans\\p001.jpg"},
        {"../p001.jpg", nullptr},
        {"scans/../../etc/passwd", nullptr},
        {"/etc/passwd", nullptr},
        {"\\\\server\\share\\x.jpg", nullptr},
        {"C:x.jpg", nullptr},
        {"c:/x.jpg", nullptr},
        {"scans/", "scans"},
        {"", nullptr},
        {"\xF0\x9F\x98\x80.jpg", nullptr},  // an emoji: code page 932 cannot hold it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        Result<std::string> path = MemberPathFromUtf8(c.utf8);
        if (c.cp932Path) {
            ASSERT_TRUE(path) << path.error().message;
            EXPECT_EQ(*path, c.cp932Path);
        } else {
            EXPECT_FALSE(path);
        }
    }
    Result<std::string> japanese = MemberPathFromUtf8("第1巻/表紙.jpg");
    ASSERT_TRUE(japanese);
    EXPECT_EQ(*japanese, *cp932::FromUtf8("第1巻\\表紙.jpg"));
    EXPECT_NE(MemberPathFromUtf8("\xF0\x9F\x98\x80.jpg").error().message.find("Shift_JIS"), std::string::npos);
}

TEST(ArchiveNames, ControlCharactersAndTextThatIsNotUtf8AreRefusedSayingWhy) {
    const struct {
        std::string utf8;
        const char* reason;
    } cases[] = {
        {"p2.jpg\r\n0,0,1,1,z:\\p7.jpg", "制御文字"},
        {std::string("p\0.jpg", 6), "制御文字"},
        {"p\x7F.jpg", "制御文字"},
        {"p\t.jpg", "制御文字"},
        {"\xFF\xFEp.jpg", "UTF-8"},
        {"p\xC0\xAF.jpg", "UTF-8"},        // "/" written too long
        {"p\xED\xA0\x80.jpg", "UTF-8"},    // a surrogate
        {"../x.jpg", "書庫の外"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ShownMemberName(c.utf8));
        Result<std::string> path = MemberPathFromUtf8(c.utf8);
        ASSERT_FALSE(path);
        EXPECT_NE(path.error().message.find(c.reason), std::string::npos) << path.error().message;
        EXPECT_FALSE(HasControlCharacter(path.error().message)) << "a message shows no line end of the name";
    }
    EXPECT_EQ(ShownMemberName("a\r\nb\x7F"), "a??b?");
}

TEST(ArchiveNames, ClutterOfOtherProgramsIsKnownByItsName) {
    for (const char* name : {"__MACOSX/scans/._p1.jpg", "._p1.jpg", "scans/.DS_Store", "Thumbs.db", "scans\\THUMBS.DB",
                             ".hidden/p1.jpg"})
        EXPECT_TRUE(IsClutterName(name)) << name;
    for (const char* name : {"p1.jpg", "./scans/p1.jpg", "scans/p.1.jpg", "MACOSX/p1.jpg", "Thumbs.db.jpg"})
        EXPECT_FALSE(IsClutterName(name)) << name;
}

TEST(ArchiveNames, ArchiveExtensionsInAnyCase) {
    for (const char* name : {"a.cbz", "A.CBZ", "vol.Zip", "x.cbr", "x.RAR", "x.7z", "x.7Z"}) EXPECT_TRUE(IsArchiveName(name)) << name;
    for (const char* name : {"a.jpg", "cbz", ".cbz", "a.cbz.jpg", "a.tar", "a.gz", "a.z"}) EXPECT_FALSE(IsArchiveName(name)) << name;
}

// The zip's own records, to make damaged archives from good ones.
std::size_t FindRecord(const std::string& zip, const char* signature, std::size_t from = 0) {
    return zip.find(std::string(signature, 4), from);
}
void Patch32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

TEST(Archive, BadArchivesAreRefusedWithAReasonAndTheRestStillReads) {
    TempTree tree;
    const Members members = {{"p1.jpg", std::string(200000, 'x')}, {"p2.jpg", Pattern(5000, 9)}};
    const std::string good = MakeArchive(ArchiveKind::ZipDeflated, members);

    struct OpenCase {
        const char* name;
        std::string bytes;
    } unopenable[] = {
        {"a JPEG named .cbz", std::string("\xFF\xD8\xFF\xE0", 4) + Pattern(2000, 4)},
        {"an empty file", ""},
        {"a zip cut short", good.substr(0, good.size() / 2)},
        {"text", "0,0,1,1,d:\\p.jpg\r\n"},
    };
    for (const OpenCase& c : unopenable) {
        SCOPED_TRACE(c.name);
        auto archive = TArchive::Open(tree.File("bad.cbz", c.bytes));
        ASSERT_FALSE(archive);
        EXPECT_NE(archive.error().message.find("書庫"), std::string::npos) << archive.error().message;
    }
    EXPECT_FALSE(TArchive::Open(tree.Root() / "gone.cbz"));
    EXPECT_FALSE(TArchive::Open(tree.Root())) << "a folder";

    // Sizes the central directory declares: the first member claims 4 GB
    // (refused before anything is inflated), then claims 100 bytes while
    // inflating to 200000 (stopped at the 100th).
    for (std::uint32_t declared : {0xFFFFFFF0u, 100u}) {
        SCOPED_TRACE(declared);
        std::string lying = good;
        const std::size_t central = FindRecord(lying, "PK\x01\x02");
        ASSERT_NE(central, std::string::npos);
        Patch32(lying, central + 24, declared);
        Patch32(lying, FindRecord(lying, "PK\x03\x04") + 22, declared);
        auto archive = TArchive::Open(tree.File("lying.cbz", lying));
        ASSERT_TRUE(archive) << archive.error().message;
        const ArchiveMember* first = (*archive)->Find("p1.jpg");
        ASSERT_NE(first, nullptr);
        Result<std::string> bytes = (*archive)->Read(*first);
        ASSERT_FALSE(bytes);
        EXPECT_NE(bytes.error().message.find("p1.jpg"), std::string::npos) << bytes.error().message;
        Result<std::string> second = (*archive)->Read(*(*archive)->Find("p2.jpg"));
        ASSERT_TRUE(second) << second.error().message;
        EXPECT_EQ(*second, members[1].second);
    }

    // Damaged compressed data in the first member.
    std::string damaged = good;
    const std::size_t local = FindRecord(damaged, "PK\x03\x04");
    for (std::size_t i = 60; i < 90; ++i) damaged[local + i] = static_cast<char>(damaged[local + i] ^ 0x5A);
    auto archive = TArchive::Open(tree.File("damaged.cbz", damaged));
    ASSERT_TRUE(archive) << archive.error().message;
    Result<std::string> broken = (*archive)->Read(*(*archive)->Find("p1.jpg"));
    EXPECT_FALSE(broken.ok() && *broken == members[0].second) << "damaged data read as good";
    Result<std::string> second = (*archive)->Read(*(*archive)->Find("p2.jpg"));
    ASSERT_TRUE(second) << second.error().message;
    EXPECT_EQ(*second, members[1].second);
}

// A reader that goes on from where it stopped needs its file no more than
// it did: with the file gone, reading on still works, while a reader sent
// back to the top would fail to open it again.
TEST(Archive, AHeadReadFirstAndTheNextMemberGoOnWithoutStartingAgain) {
    TempTree tree;
    const Members members = {{"p1.jpg", Pattern(300000, 1)}, {"p2.jpg", Pattern(200000, 2)}, {"p3.jpg", Pattern(1000, 3)}};
    const std::filesystem::path file = tree.File("solid.7z", MakeArchive(ArchiveKind::SevenZip, members));
    auto archive = TArchive::Open(file);
    ASSERT_TRUE(archive) << archive.error().message;
    TArchive& a = **archive;
    Result<std::string> head = a.ReadHead(*a.Find("p1.jpg"), 4096);
    ASSERT_TRUE(head) << head.error().message;
    EXPECT_EQ(*head, members[0].second.substr(0, 4096));
    std::filesystem::remove(file);

    Result<std::string> longer = a.ReadHead(*a.Find("p1.jpg"), 65536);
    ASSERT_TRUE(longer) << longer.error().message;
    EXPECT_EQ(*longer, members[0].second.substr(0, 65536));
    Result<std::string> whole = a.Read(*a.Find("p1.jpg"));
    ASSERT_TRUE(whole) << whole.error().message;
    EXPECT_EQ(*whole, members[0].second);
    Result<std::string> next = a.Read(*a.Find("p2.jpg"));
    ASSERT_TRUE(next) << next.error().message;
    EXPECT_EQ(*next, members[1].second);
    EXPECT_FALSE(a.Read(*a.Find("p1.jpg"))) << "read whole, gone from the reader: only the file could give it again";
}

// Quitting ends every read of a stream archive within one block, a skip
// through a solid archive included; the flag is the process's, so the
// reads run in a child.
TEST(ArchiveDeathTest, ReadsEndAtOnceWhenTheProgramQuits) {
    TempTree tree;
    const std::filesystem::path file =
        tree.File("solid.7z", MakeArchive(ArchiveKind::SevenZip, {{"p1.jpg", Pattern(3000000, 1)}, {"p2.jpg", "two"}}));
    EXPECT_EXIT(
        {
            auto archive = TArchive::Open(file);
            if (!archive) std::exit(2);
            EndArchiveReads();
            Result<std::string> bytes = (*archive)->Read(*(*archive)->Find("p2.jpg"));
            std::exit(bytes ? 3 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Archive, MembersOfOneNameInAnyCaseAreFoundAsTheFirstAndTheOthersAreTold) {
    TempTree tree;
    for (ArchiveKind kind : {ArchiveKind::ZipDeflated, ArchiveKind::SevenZip}) {
        SCOPED_TRACE(static_cast<int>(kind));
        auto archive = TArchive::Open(tree.File(kind == ArchiveKind::SevenZip ? "d.7z" : "d.cbz",
                                                MakeArchive(kind, {{"p1.jpg", "first"},
                                                                   {"P1.JPG", "second"},
                                                                   {"__MACOSX/._p1.jpg", "clutter"},
                                                                   {"p2.jpg", "two"}})));
        ASSERT_TRUE(archive) << archive.error().message;
        ASSERT_EQ((*archive)->Members().size(), 2u);
        EXPECT_EQ(*(*archive)->Read(*(*archive)->Find("P1.jpg")), "first");
        ASSERT_EQ((*archive)->Skipped().size(), 1u) << "clutter goes unsaid";
        EXPECT_EQ((*archive)->Skipped()[0].shown, "P1.JPG");
        EXPECT_NE((*archive)->Skipped()[0].reason.find("同じ名前"), std::string::npos);
    }
}

TEST(Archive, EncryptedMembersAreRefusedNotGuessed) {
    TempTree tree;
    auto archive = TArchive::Open(tree.File("secret.cbz", MakeArchive(ArchiveKind::ZipDeflated, {{"p1.jpg", "secret"}},
                                                                       {.passphrase = "pass"})));
    ASSERT_TRUE(archive) << archive.error().message;
    const ArchiveMember* member = (*archive)->Find("p1.jpg");
    ASSERT_NE(member, nullptr);
    Result<std::string> bytes = (*archive)->Read(*member);
    ASSERT_FALSE(bytes);
    EXPECT_NE(bytes.error().message.find("暗号化"), std::string::npos) << bytes.error().message;
}

TEST(Archive, AnArchiveInsideAnArchiveIsAMemberLikeAnyOther) {
    TempTree tree;
    const std::string inner = MakeArchive(ArchiveKind::ZipStored, {{"p1.jpg", "inner page"}});
    auto archive = TArchive::Open(tree.File("outer.cbz", MakeArchive(ArchiveKind::ZipStored, {{"inner.cbz", inner}})));
    ASSERT_TRUE(archive) << archive.error().message;
    EXPECT_EQ((*archive)->Find("inner.cbz\\p1.jpg"), nullptr) << "never entered";
    ASSERT_NE((*archive)->Find("inner.cbz"), nullptr);
    EXPECT_EQ(*(*archive)->Read(*(*archive)->Find("inner.cbz")), inner);
}

}  // namespace
}  // namespace folivo
