#include "viewer/platform/qt/FontConversion.h"

#include <gtest/gtest.h>

namespace folivo {
namespace {

TEST(ToQFont, KeepsFamilyPixelHeightAndItalic) {
    const QFont font = ToQFont({"IPAGothic", 24, 100, true});
    EXPECT_EQ(font.family(), QString("IPAGothic"));
    EXPECT_EQ(font.pixelSize(), 24);
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(font.weight(), QFont::Normal);
}

TEST(ToQFont, WeightFrom700IsBold) {
    EXPECT_EQ(ToQFont({"Sans", 12, 1000, false}).weight(), QFont::Bold);
    EXPECT_EQ(ToQFont({"Sans", 12, 700, false}).weight(), QFont::Bold);
    EXPECT_EQ(ToQFont({"Sans", 12, 400, false}).weight(), QFont::Normal);
}

TEST(ToQFont, ZeroHeightLeavesTheSizeToQt) { EXPECT_EQ(ToQFont({"Sans", 0, 100, false}).pixelSize(), -1); }

TEST(ToQFont, TakesUtf8Names) {
    EXPECT_EQ(ToQFont({"ＭＳ ゴシック", 16, 100, false}).family(), QString::fromUtf8("ＭＳ ゴシック"));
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

TEST(FromQFont, RoundTripsAChoice) {
    const FontChoice choice{"ＭＳ 明朝", 20, 1000, true};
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
