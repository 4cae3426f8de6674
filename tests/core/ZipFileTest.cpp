// Zips read through their central directory, held to what the general
// reader (libarchive) makes of the same files: the same members, the same
// bytes, the same refusals.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TempTree.h"
#include "TestArchives.h"
#include "core/archive/Archive.h"
#include "core/archive/ArchiveReaders.h"
#include "core/text/Cp932.h"

namespace folivo {
namespace {

using testing::ArchiveKind;
using testing::HandZipMember;
using testing::MakeArchive;
using testing::MakeHandZip;
using testing::TempTree;
using Members = std::vector<std::pair<std::string, std::string>>;

std::string Noise(std::size_t size, unsigned seed) { return testing::NoiseBytes(size, seed); }

// Half noise, half runs: inflates to a good deal more than it packs.
std::string Page(std::size_t size, unsigned seed) { return Noise(size / 2, seed) + std::string(size - size / 2, 'k'); }

// Longer than several of the members, such as those of 900, 300 and 0 bytes, so heads are also
// asked of members that end earlier.
constexpr std::size_t kHead = 1000;

// The Info-ZIP field that gives a name's UTF-8 form beside the stored one,
// with the CRC-32 of the stored name it was made for.
std::string UnicodePathField(const std::string& storedName, const std::string& utf8) {
    // The usual reflected CRC-32, worked out bit by bit. The term 0u - (crc & 1u) is all ones when
    // the low bit is set and zero otherwise, so the polynomial is applied just in the first case.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : storedName) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    // The field's identifier 0x7075, low byte first.
    std::string field = "\x75\x70";
    // The length covers one version byte, four CRC bytes and the name: the 18 bytes of
    // "第2巻/表紙.jpg" give 23. The high byte is fixed at zero, so a name may have at most 250 bytes.
    field += static_cast<char>(utf8.size() + 5), field += '\0', field += '\x01';
    for (int i = 0; i < 4; ++i) field += static_cast<char>((crc >> (8 * i)) & 0xFF);
    return field + utf8;
}

// All a reader makes of one file.
struct Seen {
    // Stays false, with no members, when the archive is refused, so two refusals compare as equal.
    bool opened = false;
    bool inAnyOrder = false;
    struct Member {
        std::string path;
        std::uint64_t size;
        bool encrypted;
        std::optional<std::string> bytes, head;  // nothing when refused
        bool operator==(const Member&) const = default;
    };
    std::vector<Member> members;
};

// Opens the file in the given way and tries to read each member in full and by its head. Refusals
// are recorded as missing values and not as test failures, because the caller compares them
// between the two readers.
Seen See(const std::filesystem::path& file, ZipReading reading) {
    Seen seen;
    Result<std::unique_ptr<TArchive>> archive = TArchive::Open(file, reading);
    if (!archive) {
        EXPECT_NE(archive.error().message.find("書庫"), std::string::npos) << archive.error().message;
        return seen;
    }
    seen.opened = true;
    TArchive& a = **archive;
    seen.inAnyOrder = a.ReadsInAnyOrder();
    // Backwards first: the general reader goes back to the top for each.
    std::vector<Seen::Member> members;
    for (auto it = a.Members().rbegin(); it != a.Members().rend(); ++it) {
        Seen::Member m{it->path, it->size, it->encrypted, {}, {}};
        if (Result<std::string> bytes = a.Read(*it)) m.bytes = *bytes;
        else EXPECT_FALSE(bytes.error().message.empty());
        if (Result<std::string> head = a.ReadHead(*it, kHead)) m.head = *head;
        // Inserting at the front undoes the backward walk, so the members end up in the archive's
        // order.
        members.insert(members.begin(), std::move(m));
    }
    seen.members = std::move(members);
    return seen;
}

struct ZipCase {
    const char* name;
    std::string bytes;
    bool direct;  // read through the central directory, not left to libarchive
};

// The flag of a case depends on the zip's structure, not on its content: damage inside a member
// still leaves the directory usable, so those cases are direct. Zip64 fields, another method, data
// in front, a truncated or empty directory all go to the general reader.
std::vector<ZipCase> Cases() {
    const Members sample = {{"scans/", ""},
                            {"scans/p001.jpg", Page(70000, 1)},
                            {"scans/p002.jpg", std::string(300000, 'a')},
                            {"第1巻/表紙.jpg", Noise(900, 3)},
                            {"empty.txt", ""}};
    // Also the source of the truncated cases. The end record without a comment takes 22 bytes, so
    // cutting 30 removes it and the last 8 bytes of the directory.
    const std::string good = MakeArchive(ArchiveKind::ZipDeflated, sample);
    const std::string cp932Name = *cp932::FromUtf8("第2巻/表紙.jpg");

    HandZipMember stored{.name = "a/p1.jpg", .bytes = Page(5000, 4)};
    HandZipMember deflated{.name = "a/p2.jpg", .bytes = Page(40000, 5), .deflate = true};
    // Copied from the plain member so that the two differ in name and descriptor but hold the same
    // bytes.
    HandZipMember described = deflated;
    described.name = "a/p3.jpg";
    described.dataDescriptor = true;
    HandZipMember storedDescribed = stored;
    storedDescribed.name = "a/p4.jpg";
    storedDescribed.dataDescriptor = true;

    HandZipMember wide = deflated;
    wide.zip64 = true;
    HandZipMember bzip2 = stored;
    bzip2.name = "b.jpg";
    bzip2.method = 12;
    HandZipMember unicode{.name = cp932Name, .bytes = Noise(300, 6)};
    // The checksum is taken over the code page 932 bytes, the form in which the name is stored, so
    // the field counts as matching.
    unicode.extra = UnicodePathField(cp932Name, "第2巻/表紙.jpg");
    // Bit 11 of the flags, 0x0800, declares the name to be UTF-8.
    HandZipMember utf8Flagged{.name = "第3巻/p.jpg", .bytes = "x", .flags = 0x0800};
    // A high byte of 0 in madeBy means MS-DOS, whose attribute 0x10 marks a folder. The name has
    // no trailing slash, so that bit is the sole sign of it.
    HandZipMember dosFolder{.name = "dos", .bytes = "", .madeBy = 0x0014, .attributes = 0x10};
    HandZipMember dosFile{.name = "dos\\p.jpg", .bytes = "dos page", .madeBy = 0x0014, .attributes = 0x20};
    // Unix modes sit in the upper 16 bits of the attributes; 0120777 is a symbolic link, and its
    // data is the path it points to.
    HandZipMember link{.name = "link.jpg", .bytes = "a/p1.jpg", .attributes = 0120777u << 16};

    HandZipMember badCrc = deflated;
    badCrc.declaredCrc = 0x12345678;
    // The data inflates to 40000 bytes, so declaring 100 is too little and the 50000 of the next
    // member is too much.
    HandZipMember shortDeclared = deflated;
    shortDeclared.declaredSize = 100;
    HandZipMember longDeclared = deflated;
    longDeclared.declaredSize = 50000;
    // Deflate cannot expand beyond roughly 1032 to 1, so a few bytes of data cannot yield the
    // 209,715,200 declared. The refusal can be made from the sizes alone.
    HandZipMember lyingRatio{.name = "bomb.jpg", .bytes = "tiny", .deflate = true, .declaredSize = 200u << 20};
    // Here the size is honest: 8,388,608 zero bytes pack to a few kilobytes, close to the greatest
    // ratio, and must still be read.
    HandZipMember trueBomb{.name = "zeros.jpg", .bytes = std::string(8u << 20, '\0'), .deflate = true};
    HandZipMember overLimit = deflated;
    // Just below 0xFFFFFFFF, the value that would mean "see the zip64 field", so it is taken as a
    // plain size.
    overLimit.declaredSize = 0xFFFFFFF0;
    // A stored member's packed and unpacked sizes must agree; this one has 5000 bytes and declares
    // 4000.
    HandZipMember storedSizesDiffer = stored;
    storedSizesDiffer.declaredSize = 4000;

    std::string noiseInData = MakeHandZip({deflated, stored});
    // The first member's data starts at byte 38, after a 30-byte header and an 8-byte name, and
    // its 20000 bytes of noise hardly shrink. Bytes 200 to 259 therefore lie well inside the
    // deflated data, and both headers survive.
    for (std::size_t i = 200; i < 260; ++i) noiseInData[i] = static_cast<char>(noiseInData[i] ^ 0x3C);

    return {
        {"stored by libarchive", MakeArchive(ArchiveKind::ZipStored, sample), true},
        {"deflated by libarchive", good, true},
        {"code page names by libarchive", MakeArchive(ArchiveKind::ZipDeflated, sample, {.legacyZipNames = true}), true},
        {"encrypted by libarchive",
         MakeArchive(ArchiveKind::ZipDeflated, {{"p1.jpg", "secret"}}, {.passphrase = "pass"}), true},
        {"stored, deflated, data descriptors", MakeHandZip({stored, deflated, described, storedDescribed}), true},
        {"names: Unicode field, UTF-8 flag, MS-DOS folder, link", MakeHandZip({unicode, utf8Flagged, dosFolder, dosFile, link}),
         true},
        {"a comment after the directory", MakeHandZip({stored, deflated}, "made by hand"), true},
        {"an empty zip", MakeHandZip({}), false},
        {"zip64 fields", MakeHandZip({stored, wide}), false},
        {"a method other than stored or deflated", MakeHandZip({stored, bzip2}), false},
        {"data before the zip", "MZ self-extractor" + MakeHandZip({stored, deflated}), false},
        {"a wrong CRC", MakeHandZip({badCrc, stored}), true},
        {"inflates past its declared size", MakeHandZip({shortDeclared, stored}), true},
        {"inflates short of its declared size", MakeHandZip({longDeclared, stored}), true},
        {"declares more than its data can inflate to", MakeHandZip({lyingRatio, stored}), true},
        {"a true bomb under the limit", MakeHandZip({trueBomb, stored}), true},
        {"declares more than the limit", MakeHandZip({overLimit, stored}), true},
        {"stored sizes that differ", MakeHandZip({storedSizesDiffer, deflated}), true},
        {"noise in deflated data", noiseInData, true},
        {"cut in its directory", good.substr(0, good.size() - 30), false},
        {"cut in half", good.substr(0, good.size() / 2), false},
        {"no zip at all", Noise(5000, 8), false},
    };
}

TEST(ZipFile, ReadsWhatLibarchiveReadsAndRefusesWhatItRefuses) {
    TempTree tree;
    for (const ZipCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = tree.File("case.cbz", c.bytes);
        const Seen direct = See(file, ZipReading::Direct);
        const Seen general = See(file, ZipReading::General);
        // Guards the comparison itself: if the direct reader quietly handed a case over, the test
        // would set libarchive against libarchive.
        EXPECT_EQ(direct.inAnyOrder, c.direct);
        EXPECT_FALSE(general.inAnyOrder);
        ASSERT_EQ(direct.opened, general.opened);
        // Fatal, because the loop below indexes both lists with the same i.
        ASSERT_EQ(direct.members.size(), general.members.size());
        for (std::size_t i = 0; i < direct.members.size(); ++i) {
            const Seen::Member& d = direct.members[i];
            const Seen::Member& g = general.members[i];
            SCOPED_TRACE(cp932::ToUtf8ForDisplay(g.path));
            EXPECT_EQ(d.path, g.path);
            EXPECT_EQ(d.size, g.size);
            EXPECT_EQ(d.encrypted, g.encrypted);
            // Both must read the member or both refuse it; the bytes are compared after that,
            // where there are any.
            EXPECT_EQ(d.bytes.has_value(), g.bytes.has_value());
            if (d.bytes && g.bytes) EXPECT_TRUE(*d.bytes == *g.bytes);
            // The head of a member refused whole may still read: only a
            // general reader that has inflated no further can say.
            if (d.head && g.head) EXPECT_TRUE(*d.head == *g.head);
            // A member that reads whole must also give its head, and the head must be its first
            // 1000 bytes, or the whole member if it is shorter.
            if (d.bytes) EXPECT_TRUE(d.head && *d.head == d.bytes->substr(0, kHead));
        }
    }
}

TEST(ZipFile, GoodMembersOfTheTableReadAsWritten) {
    // The comparison above holds only if libarchive reads them at all.
    TempTree tree;
    // With a data descriptor the sizes and the CRC follow the data, so a reader that relies on the
    // directory gets them from there.
    HandZipMember described{.name = "p.jpg", .bytes = Page(40000, 9), .deflate = true, .dataDescriptor = true};
    auto archive = TArchive::Open(tree.File("d.cbz", MakeHandZip({described})));
    ASSERT_TRUE(archive) << archive.error().message;
    ASSERT_TRUE((*archive)->ReadsInAnyOrder());
    ASSERT_EQ((*archive)->Members().size(), 1u);
    EXPECT_EQ(*(*archive)->Read((*archive)->Members()[0]), described.bytes);
    EXPECT_EQ(*(*archive)->ReadHead((*archive)->Members()[0], 10), described.bytes.substr(0, 10));

    HandZipMember unicode{.name = *cp932::FromUtf8("表紙.jpg"), .bytes = "cover"};
    auto legacy = TArchive::Open(tree.File("n.cbz", MakeHandZip({unicode})));
    ASSERT_TRUE(legacy);
    ASSERT_EQ((*legacy)->Members().size(), 1u);
    // Without a UTF-8 flag or a Unicode field the stored code page 932 bytes become the path
    // unchanged.
    EXPECT_EQ((*legacy)->Members()[0].path, unicode.name);
}

// Here the directory does better than libarchive, which stops listing at
// the first local header it cannot read: only the damaged member is lost.
TEST(ZipFile, ADamagedLocalHeaderLosesOnlyItsMember) {
    TempTree tree;
    const HandZipMember first{.name = "p1.jpg", .bytes = Page(5000, 4)};
    const HandZipMember second{.name = "p2.jpg", .bytes = Page(40000, 5), .deflate = true};
    for (std::size_t damaged : {0u, 1u}) {
        SCOPED_TRACE(damaged);
        std::string zip = MakeHandZip({first, second});
        // Overwrites the "P" of a local header's signature. The search starts at 4 to step over
        // the first header's own signature at 0 and find the second.
        zip[damaged == 0 ? 0 : zip.find("PK\x03\x04", 4)] = 'X';
        auto archive = TArchive::Open(tree.File("h.cbz", zip));
        ASSERT_TRUE(archive) << archive.error().message;
        // The names come from the directory at the end, which is untouched, so both members are
        // listed and the damage shows up on reading.
        ASSERT_EQ((*archive)->Members().size(), 2u);
        const std::string* bytes[] = {&first.bytes, &second.bytes};
        for (std::size_t i = 0; i < 2; ++i) {
            Result<std::string> read = (*archive)->Read((*archive)->Members()[i]);
            if (i == damaged) {
                ASSERT_FALSE(read);
                EXPECT_NE(read.error().message.find("壊れています"), std::string::npos) << read.error().message;
            } else {
                ASSERT_TRUE(read) << read.error().message;
                EXPECT_EQ(*read, *bytes[i]);
            }
        }
    }
}

// A tool that could not store the name in the code page put "?" for it,
// and the name itself in the field; a field made for another name is stale.
TEST(ZipFile, AUnicodePathFieldNamesTheMemberWhileItMatches) {
    TempTree tree;
    HandZipMember fresh{.name = "??.jpg", .bytes = "cover"};
    fresh.extra = UnicodePathField("??.jpg", "表紙.jpg");
    HandZipMember stale{.name = "p2.jpg", .bytes = "page"};
    // The checksum is made for "p1.jpg" while the member is stored as "p2.jpg", so the field is
    // ignored and the stored name stands.
    stale.extra = UnicodePathField("p1.jpg", "表紙2.jpg");
    auto archive = TArchive::Open(tree.File("u.cbz", MakeHandZip({fresh, stale})));
    ASSERT_TRUE(archive) << archive.error().message;
    ASSERT_TRUE((*archive)->ReadsInAnyOrder());
    ASSERT_EQ((*archive)->Members().size(), 2u);
    // The UTF-8 name of the field is converted, since member paths are kept in code page 932.
    EXPECT_EQ((*archive)->Members()[0].path, *cp932::FromUtf8("表紙.jpg"));
    EXPECT_EQ((*archive)->Members()[1].path, "p2.jpg");
}

TEST(ZipFile, DecodersReadOneArchiveAtOnce) {
    TempTree tree;
    Members pages;
    // Sizes run from 30000 to 53000 bytes and the seeds differ, so a mix-up between two members
    // cannot go unnoticed.
    for (int i = 0; i < 24; ++i) pages.emplace_back("p" + std::to_string(i) + ".jpg", Page(30000 + 1000 * i, i));
    auto readers = TArchiveReaders::Open(tree.File("many.cbz", MakeArchive(ArchiveKind::ZipDeflated, pages)));
    ASSERT_TRUE(readers) << readers.error().message;
    std::vector<std::thread> threads;
    // One counter per thread, allocated before the threads start, so they write to separate
    // elements and need no lock.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (std::size_t i = t; i < pages.size(); i += 2) {
                    const ArchiveMember* member = (*readers)->Find(pages[i].first);
                    Result<std::string> bytes = (*readers)->Read(*member);
                    if (!bytes || *bytes != pages[i].second) ++wrong[t];
                }
        });
    // The counters may be read once the threads have been joined, and the lambdas' references to
    // locals stay valid until then.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace folivo
