/*
 * Checks how one row of a book file becomes a page entry and back, and how an entry is cut into
 * pages. A row is four integers, each followed by a comma, then the path, which may itself hold
 * commas. Parsing is strict and reports an error, while taking just the path also accepts rows
 * that do not parse. Trimming and lower-casing work on code page 932 bytes, so the Japanese text
 * goes through Sjis first.
 */
#include <gtest/gtest.h>

#include "TempTree.h"
#include "core/book/LineText.h"
#include "core/book/PageEntry.h"

namespace folivo {
namespace {

using testing::Sjis;

// entry is compared only when ok is true, so the malformed rows leave it empty.
struct ParseCase {
    std::string line;
    bool ok;
    TPageEntry entry;
};

TEST(ParseEntryLine, ReadsFourIntegersAndThePathAfterTheFourthComma) {
    // Spaces and one sign may stand before a number, and leading zeros do not make it octal: "007"
    // is 7. A space after the number or a tab before it is refused. Values must fit 32 bits:
    // 2147483647 is read, 2147483648 is an error and is not clamped.
    const ParseCase cases[] = {
        {"0,0,800,1200,d:\\scans\\a,b\\p001.jpg", true, {{0, 0, 800, 1200}, "d:\\scans\\a,b\\p001.jpg"}},
        {"640,0,1280,900,d:\\x\\s01.jpg", true, {{640, 0, 1280, 900}, "d:\\x\\s01.jpg"}},
        {"0,0,10,10,", true, {{0, 0, 10, 10}, ""}},
        {"-5,+3, 10,  -0,p", true, {{-5, 3, 10, 0}, "p"}},
        {" +7,0,1,1,p", true, {{7, 0, 1, 1}, "p"}},
        {"007,0,1,1,p", true, {{7, 0, 1, 1}, "p"}},
        {"-2147483648,2147483647,0,0,p", true, {{INT32_MIN, INT32_MAX, 0, 0}, "p"}},
        {Sjis("1,2,3,4,d:\\表紙\\ソ.png"), true, {{1, 2, 3, 4}, Sjis("d:\\表紙\\ソ.png")}},
        // Malformed: the caller decides what to do with them.
        {"", false, {}},
        {"0,0,800", false, {}},
        {"0,0,800,1200", false, {}},
        {"0 ,0,800,1200,p", false, {}},
        {"0,,800,1200,p", false, {}},
        {",0,800,1200,p", false, {}},
        {"0,0,800,+,p", false, {}},
        {"0,0,8x0,1200,p", false, {}},
        {"0,0,2147483648,1200,p", false, {}},
        {"0,0,-2147483649,1200,p", false, {}},
        {"0,0,$10,1200,p", false, {}},
        {"0,0,\t8,1200,p", false, {}},
        {"d:\\group\\book.folvL", false, {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.line);
        Result<TPageEntry> parsed = ParseEntryLine(c.line);
        ASSERT_EQ(parsed.ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*parsed, c.entry);
        } else {
            EXPECT_FALSE(parsed.error().message.empty());
        }
    }
}

TEST(ParseEntryLine, FormatThenParseGivesTheEntryBack) {
    // The last entry gives a line with seven commas, so parsing must stop splitting at the fourth
    // to get "a,b,c,d" back.
    const TPageEntry entries[] = {
        {{600, 0, 1200, 900}, "e:\\scan\\p001.jpg"},
        {{-3, -4, 0, 0}, ""},
        {{INT32_MIN, 0, INT32_MAX, 1}, "a,b,c,d"},
    };
    for (const TPageEntry& e : entries) {
        std::string line = FormatEntryLine(e);
        SCOPED_TRACE(line);
        Result<TPageEntry> parsed = ParseEntryLine(line);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, e);
    }
    // The exact text is checked as well, since a round trip would still pass if both functions
    // agreed on a wrong form.
    EXPECT_EQ(FormatEntryLine({{600, 0, 1200, 900}, "e:\\p.jpg"}), "600,0,1200,900,e:\\p.jpg");
    EXPECT_EQ(FormatEntryLine({{-1, 0, 5, 6}, ""}), "-1,0,5,6,");
}

TEST(EntryPath, IsTheTextAfterTheFourthCommaOrTheWholeRow) {
    EXPECT_EQ(EntryPath("0,0,800,1200,d:\\a,b\\p.jpg"), "d:\\a,b\\p.jpg");
    // Only the commas count here; the four fields need not be numbers.
    EXPECT_EQ(EntryPath("x,y,z,w,p"), "p");
    EXPECT_EQ(EntryPath("0,0,10,10,"), "");
    EXPECT_EQ(EntryPath("d:\\shelf\\book.folvL"), "d:\\shelf\\book.folvL");
    EXPECT_EQ(EntryPath("1,2,3"), "1,2,3");
}

TEST(SplitEntry, CutsASpreadAtLeftExceptInAGenericBook) {
    const TPageEntry spread{{640, 0, 1280, 900}, "d:\\x\\s01.jpg"};
    // Rects[0] is the left part of the image for each of these kinds, in left and right books
    // alike. With Left 640 it spans 0 to 640, and Rects[1] is the entry's own rectangle.
    for (TFileKind kind : {TFileKind::fkBookLeft, TFileKind::fkBookRight, TFileKind::fkOther}) {
        TEntryPages pages = SplitEntry(spread, kind);
        ASSERT_EQ(pages.Count, 2u);
        EXPECT_EQ(pages.Rects[0], (TRect{0, 0, 640, 900}));
        EXPECT_EQ(pages.Rects[1], (TRect{640, 0, 1280, 900}));
    }
    TEntryPages generic = SplitEntry(spread, TFileKind::fkBook);
    ASSERT_EQ(generic.Count, 1u);
    EXPECT_EQ(generic.Rects[0], (TRect{640, 0, 1280, 900}));

    // The left page of a spread starts at the top of the image whatever Top is.
    TEntryPages shifted = SplitEntry({{10, 5, 20, 30}, ""}, TFileKind::fkBookRight);
    EXPECT_EQ(shifted.Rects[0], (TRect{0, 0, 10, 30}));
    EXPECT_EQ(shifted.Rects[1], (TRect{10, 5, 20, 30}));

    // A 1-pixel-wide image taken as a spread has Left 0: one page. So is a
    // negative Left.
    EXPECT_EQ(SplitEntry({{0, 0, 1, 50}, ""}, TFileKind::fkBookLeft).Count, 1u);
    TEntryPages negative = SplitEntry({{-4, 0, 10, 10}, ""}, TFileKind::fkBookLeft);
    ASSERT_EQ(negative.Count, 1u);
    // The rectangle comes back as given; the negative Left is not raised to 0.
    EXPECT_EQ(negative.Rects[0], (TRect{-4, 0, 10, 10}));
}

TEST(TrimLine, RemovesControlBytesAndSpacesAtBothEnds) {
    EXPECT_EQ(TrimLine(" \t0,0,1,1,d:\\a b.jpg \r\n"), "0,0,1,1,d:\\a b.jpg");
    // The length is passed because the text starts with a zero byte, which would otherwise end it
    // at once and leave an empty string.
    EXPECT_EQ(TrimLine(std::string("\0\x01x\x1F", 4)), "x");
    EXPECT_EQ(TrimLine("\r\n"), "");
    EXPECT_EQ(TrimLine(""), "");
    // No second byte lies at or below 0x20, so a trailing double-byte
    // character survives whole.
    EXPECT_EQ(TrimLine(Sjis("表 ")), Sjis("表"));
}

TEST(LowerPath, LowersAsciiLettersAndKeepsDoubleByteCharacters) {
    // The katakana a is 0x83 0x41; its 0x41 must not become 0x61.
    EXPECT_EQ(LowerPath(Sjis("D:\\SCAN\\アA.JPG")), Sjis("d:\\scan\\アa.jpg"));
    // A full-width letter is a double-byte character, so it does not become its full-width small
    // form either.
    EXPECT_EQ(LowerPath(Sjis("Ａ")), Sjis("Ａ"));
}

}  // namespace
}  // namespace folivo
