#include <gtest/gtest.h>

#include "TempTree.h"
#include "core/text/Cp932.h"

namespace folivo {
namespace {

using testing::Sjis;

// 表 is 0x95 0x5C and ソ is 0x83 0x5C: their second byte is the byte of "\".
TEST(Cp932, SecondByteOfDoubleByteCharacterIsNeverASeparator) {
    const std::string hyou = Sjis("表");
    ASSERT_EQ(hyou, "\x95\x5C");
    EXPECT_EQ(cp932::LastDelimiter(Sjis("d:\\shelf\\表紙"), "\\"), 8u);
    EXPECT_EQ(cp932::LastDelimiter(Sjis("表"), "\\"), std::string::npos);
    EXPECT_TRUE(cp932::EndsWithChar("d:\\x\\", '\\'));
    EXPECT_FALSE(cp932::EndsWithChar(Sjis("d:\\ソ"), '\\'));
    EXPECT_FALSE(cp932::EndsWithChar("", '\\'));
    // Half-width katakana are single bytes: the byte after one is its own.
    EXPECT_TRUE(cp932::EndsWithChar(Sjis("ｱ\\"), '\\'));
}

TEST(Cp932, CaseChangesOnlyAsciiLettersOutsideDoubleByteCharacters) {
    // ア is 0x83 0x41: its second byte is the byte of "A".
    const std::string a = Sjis("Aア");
    EXPECT_EQ(cp932::AsciiLower(a), "a\x83\x41");
    EXPECT_EQ(cp932::AsciiUpper(Sjis("aア")), "A\x83\x41");
    EXPECT_TRUE(cp932::EqualsIgnoreAsciiCase(".FOLVL", ".folvL"));
    EXPECT_FALSE(cp932::EqualsIgnoreAsciiCase(Sjis("ア"), "\x83\x61"));
}

TEST(Cp932, ConvertsBothWaysAndRefusesWhatTheOtherSideCannotHold) {
    const std::string utf8 = "d:\\漫画\\表紙 ｱｲｳ ～.jpg";
    Result<std::string> sjis = cp932::FromUtf8(utf8);
    ASSERT_TRUE(sjis) << sjis.error().message;
    Result<std::string> back = cp932::ToUtf8(*sjis);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, utf8);

    // é and emoji have no place in code page 932.
    EXPECT_FALSE(cp932::FromUtf8("caf\xC3\xA9"));
    EXPECT_FALSE(cp932::FromUtf8("\xF0\x9F\x98\x80"));
    // A lone lead byte and an undefined pair are not code page 932 text.
    EXPECT_FALSE(cp932::ToUtf8("abc\x81"));
    EXPECT_FALSE(cp932::ToUtf8("\x85\x40"));
    EXPECT_EQ(cp932::ToUtf8ForDisplay("a\x85\x40z").front(), 'a');
}

}  // namespace
}  // namespace folivo
