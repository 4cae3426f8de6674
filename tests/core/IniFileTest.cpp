/*
 * Checks that IniFile reads values with defaults and that a write changes only its own line of the
 * file. Each test puts a file into a TempTree, works on it through an IniFile, then compares the
 * file's bytes with the expected ones, since comments, blank lines and line ends must survive.
 * Where values must read back, a second IniFile on the same path is used, so the answer comes from
 * the file and not from what the writing object holds.
 */
#include <gtest/gtest.h>

#include "TempTree.h"
#include "core/fs/AtomicFile.h"
#include "core/ini/IniFile.h"

namespace folivo {
namespace {

namespace fs = std::filesystem;
using testing::Sjis;
using testing::TempTree;

// Section and key names match without case, and blanks around a key or value are dropped: "800*600
// = -3 " reads as -3. A default stands in for a missing section, a missing key and a value that is
// no integer.
TEST(IniFile, ReadsWithDefaultsAndIgnoresCaseOfNames) {
    TempTree tree;
    fs::path path = tree.File("Folivo.ini", Sjis("; comment\r\n[PAGE_SPEED]\r\n640*480=70\r\n800*600 = -3 \r\n"
                                                 "1024*768=fast\r\n[font]\r\nFont name=MS ゴシック\r\n"
                                                 "quoted=\"a b\"\r\n"));
    IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("PAGE_SPEED", "640*480", 50), 70);
    EXPECT_EQ(ini.ReadInteger("page_speed", "800*600", 50), -3);
    EXPECT_EQ(ini.ReadInteger("PAGE_SPEED", "1024*768", 50), 50);  // not an integer
    EXPECT_EQ(ini.ReadInteger("PAGE_SPEED", "missing", 50), 50);
    EXPECT_EQ(ini.ReadInteger("NO_SECTION", "640*480", 50), 50);
    EXPECT_EQ(ini.ReadString("FONT", "font NAME", "x"), Sjis("MS ゴシック"));
    // One pair of quotes around a value is not part of it.
    EXPECT_EQ(ini.ReadString("FONT", "quoted", "x"), "a b");
    // Keys come back in file order and in the file's own spelling, whatever the case of the
    // section asked for.
    EXPECT_EQ(ini.ReadKeys("Font"), (std::vector<std::string>{"Font name", "quoted"}));

    // A file that does not exist is no error for a reader: every key gives its default.
    IniFile missing(tree.Root() / "none.ini");
    EXPECT_EQ(missing.ReadInteger("FONT", "fsBold", 100), 100);
    EXPECT_EQ(missing.ReadString("FONT", "Font name", "d"), "d");
}

// A changed key keeps the spelling it has in the file, so writing "Font name" leaves "FONT NAME=".
// A new key goes after the last key of its section, before the blank line that ends it, and a new
// section goes at the end of the file.
TEST(IniFile, WritingKeepsEverythingElseAsItWas) {
    TempTree tree;
    const std::string original =
        "; keep me\r\n[PAGE_SPEED]\r\n640*480=70\r\n\r\n[FONT]\r\nFONT NAME=Old\r\n[Other]\r\nx=1\r\n";
    fs::path path = tree.File("Folivo.ini", original);
    IniFile ini(path);

    ASSERT_TRUE(ini.WriteInteger("page_speed", "640*480", 90));
    ASSERT_TRUE(ini.WriteInteger("PAGE_SPEED", "800*600", 40));
    ASSERT_TRUE(ini.WriteString("FONT", "Font name", Sjis("MS ゴシック")));
    ASSERT_TRUE(ini.WriteInteger("NEW", "k", 5));
    EXPECT_EQ(*ReadFileContents(path),
              Sjis("; keep me\r\n[PAGE_SPEED]\r\n640*480=90\r\n800*600=40\r\n\r\n[FONT]\r\nFONT NAME=MS ゴシック\r\n"
                   "[Other]\r\nx=1\r\n[NEW]\r\nk=5\r\n"));
    // A fresh reader sees what was written.
    EXPECT_EQ(IniFile(path).ReadInteger("PAGE_SPEED", "800*600", 0), 40);
}

// A file made from nothing gets CR LF.
TEST(IniFile, CreatesAMissingFileAndKeepsLfLineEnds) {
    TempTree tree;
    IniFile fresh(tree.Root() / "Folivo.ini");
    ASSERT_TRUE(fresh.WriteInteger("PAGE_SPEED", "640*480", 50));
    ASSERT_TRUE(fresh.WriteInteger("FONT", "fsItalic", 0));
    EXPECT_EQ(*ReadFileContents(tree.Root() / "Folivo.ini"), "[PAGE_SPEED]\r\n640*480=50\r\n[FONT]\r\nfsItalic=0\r\n");

    // The last line here has no line end. The write has to add one first, or the result would be
    // "x=1y=2", and it uses the LF found in the file.
    fs::path lfFile = tree.File("unix.ini", "[A]\nx=1");
    IniFile lf(lfFile);
    ASSERT_TRUE(lf.WriteInteger("A", "y", 2));
    EXPECT_EQ(*ReadFileContents(lfFile), "[A]\nx=1\ny=2\n");
}

// Added lines take the first line end found in the file, even when later ones differ:
// "[A]\r\nx=1\r" gets "[B]\r\nk=2\r\n". A lone CR ends a line too, so nothing is put between it
// and the new line.
TEST(IniFile, LinesEndAtCrLfOrCrLfAndAWriteStartsOnANewLine) {
    struct Key {
        const char* section;
        const char* key;
        int value;
    };
    struct Case {
        const char* original;
        Key write;
        const char* expected;
        std::vector<Key> readBack;  // every key a fresh reader must see
    };
    const Case cases[] = {
        {"[A]\r", {"B", "k", 1}, "[A]\r[B]\rk=1\r", {{"B", "k", 1}}},
        {"[A]\r", {"A", "k", 1}, "[A]\rk=1\r", {{"A", "k", 1}}},
        {"[A]\rx=7\r", {"B", "k", 2}, "[A]\rx=7\r[B]\rk=2\r", {{"A", "x", 7}, {"B", "k", 2}}},
        {"[A]\rx=1\ry=2\r", {"A", "y", 3}, "[A]\rx=1\ry=3\r", {{"A", "x", 1}, {"A", "y", 3}}},
        {"[A]\r\nx=1\r", {"B", "k", 2}, "[A]\r\nx=1\r[B]\r\nk=2\r\n", {{"A", "x", 1}, {"B", "k", 2}}},
        {"[A]\r\nx=1\r", {"A", "k", 2}, "[A]\r\nx=1\rk=2\r\n", {{"A", "x", 1}, {"A", "k", 2}}},
        {"[A]\nx=1\r\n[B]\rz=9",
         {"B", "w", 4},
         "[A]\nx=1\r\n[B]\rz=9\nw=4\n",
         {{"A", "x", 1}, {"B", "z", 9}, {"B", "w", 4}}},
        {"[A]\r\r\nx=1\n\r", {"C", "c", 5}, "[A]\r\r\nx=1\n\r[C]\rc=5\r", {{"A", "x", 1}, {"C", "c", 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.original)));
        TempTree tree;
        fs::path path = tree.File("Folivo.ini", c.original);
        IniFile ini(path);
        ASSERT_TRUE(ini.WriteInteger(c.write.section, c.write.key, c.write.value));
        EXPECT_EQ(*ReadFileContents(path), c.expected);
        IniFile again(path);
        // The default of -1 is no value used in the table, so a key that was lost cannot pass for
        // one that was read.
        for (const Key& k : c.readBack) EXPECT_EQ(again.ReadInteger(k.section, k.key, -1), k.value) << k.key;
    }
}

// The folder standing at the file's path makes replacing it fail. The object must then still
// answer 700: a value that did not reach the file must not be seen by readers either.
TEST(IniFile, AFailedWriteIsReportedAndChangesNothing) {
    TempTree tree;
    fs::path path = tree.File("sub/Folivo.ini", "[FONT]\r\nfsBold=700\r\n");
    IniFile ini(path);
    fs::remove_all(tree.Root() / "sub");
    fs::create_directories(tree.Root() / "sub/Folivo.ini");  // a folder where the file was

    Status status = ini.WriteInteger("FONT", "fsBold", 1000);
    EXPECT_FALSE(status);
    EXPECT_EQ(ini.ReadInteger("FONT", "fsBold", 0), 700);
    EXPECT_TRUE(fs::is_directory(tree.Root() / "sub/Folivo.ini"));

    EXPECT_FALSE(ini.WriteString("FONT", "Font name", "two\r\nlines"));
}

// A name is refused if the line written for it would read back as something else: blanks or
// control characters at its ends would be trimmed, a leading ; or # makes a comment, and a
// bracketed line makes a section. The file is compared after each refusal, so one bad case cannot
// hide behind the next.
TEST(IniFile, NamesThatWouldNotReadBackAreRefusedAndTheFileKept) {
    TempTree tree;
    const std::string before = "[FONT]\r\nfsBold=700\r\n";
    fs::path path = tree.File("Folivo.ini", before);
    IniFile ini(path);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case refused[] = {
        {" FONT", "fsBold", "1"},
        {"FONT\x01", "fsBold", "1"},
        {"FONT", "fsBold ", "1"},
        {"FONT", "\tfsBold", "1"},
        {"FONT", ";fsBold", "1"},
        {"FONT", "#fsBold", "1"},
        {"FONT", "[x]", "1"},
        // The line "[x=a]b" would read as the section "x=a".
        {"FONT", "[x", "a]b"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        Status status = ini.WriteString(c.section, c.key, c.value);
        ASSERT_FALSE(status);
        EXPECT_FALSE(status.error().message.empty());
        EXPECT_EQ(ReadFileContents(path).value(), before);
    }
    // Names inside which such bytes stand are fine, and read back.
    ASSERT_TRUE(ini.WriteInteger("A B", "[x", 1));
    ASSERT_TRUE(ini.WriteInteger("A B", "k;#", 2));
    IniFile reread(path);
    EXPECT_EQ(reread.ReadInteger("a b", "[X", 0), 1);
    EXPECT_EQ(reread.ReadInteger("a b", "K;#", 0), 2);
}

}  // namespace
}  // namespace folivo
