#include "viewer/platform/qt/FontConversion.h"

#include <gtest/gtest.h>

#include <utility>

namespace folivo {
namespace {

TEST(ToQFont, KeepsFamilyPixelHeightAndItalic) {
    const QFont font = ToQFont({"IPAGothic", 24, 100, true});
    EXPECT_EQ(font.family(), QString("IPAGothic"));
    EXPECT_EQ(font.pixelSize(), 24);
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(font.weight(), QFont::Normal);
}

// The dialog and the text drawing share one rule: 600 and up is bold.
TEST(ToQFont, WeightFrom600IsBold) {
    const std::pair<int, QFont::Weight> cases[] = {
        {1000, QFont::Bold}, {700, QFont::Bold}, {600, QFont::Bold}, {599, QFont::Normal}, {100, QFont::Normal}};
    for (auto [weight, expected] : cases) EXPECT_EQ(ToQFont({"Sans", 12, weight, false}).weight(), expected) << weight;
}

TEST(FromQFont, ASemiBoldFaceIsKeptAsBold) {
    QFont font("Sans");
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    EXPECT_EQ(FromQFont(font, 96).weight, 1000);
    font.setWeight(QFont::Medium);
    EXPECT_EQ(FromQFont(font, 96).weight, 100);
}

TEST(ToQFont, ZeroHeightLeavesTheSizeToQt) { EXPECT_EQ(ToQFont({"Sans", 0, 100, false}).pixelSize(), -1); }

// A Windows face name this system lacks opens the dialog on its stand-in; a
// face the system has is kept.
TEST(ToQFont, AWindowsFaceNameFindsItsStandIn) {
    EXPECT_EQ(ToQFont({"MS ゴシック", 16, 100, false}).family(), QString("IPAGothic"));
    EXPECT_EQ(ToQFont({"ＭＳ Ｐゴシック", 16, 100, false}).family(), QString("IPAPGothic"));
    EXPECT_EQ(ToQFont({"IPAMincho", 16, 100, false}).family(), QString("IPAMincho"));
}

TEST(FromQFont, PixelSizedFontKeepsItsHeight) {
    QFont font("Sans");
    font.setPixelSize(18);
    font.setWeight(QFont::Bold);
    EXPECT_EQ(FromQFont(font, 96), (FontChoice{"Sans", 18, 1000, false}));
}

TEST(FromQFont, PointSizedFontIsConvertedToPixels) {
    QFont font("Serif");
    font.setPointSize(12);
    font.setItalic(true);
    EXPECT_EQ(FromQFont(font, 96), (FontChoice{"Serif", 16, 100, true}));
}

// A face this system has comes back as it went in.
TEST(FromQFont, RoundTripsAChoice) {
    const FontChoice choice{"IPAMincho", 20, 1000, true};
    EXPECT_EQ(FromQFont(ToQFont(choice), 96), choice);
}

TEST(PixelsFromPoints, UsesTheScreenResolution) {
    EXPECT_EQ(PixelsFromPoints(12, 96), 16);
    EXPECT_EQ(PixelsFromPoints(9, 96), 12);
    EXPECT_EQ(PixelsFromPoints(10, 72), 10);
    EXPECT_EQ(PixelsFromPoints(10.5, 96), 14);
}

}  // namespace
}  // namespace folivo
