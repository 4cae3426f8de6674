/*
 * Checks how Windows file-dialog filters, where descriptions and patterns alternate between bars,
 * become Qt filters with the patterns in parentheses and ;; between entries. CaseInsensitiveGlob
 * is also tested by itself on single patterns, and one result is run through QRegularExpression to
 * show that its letter brackets match real names.
 */
#include "viewer/platform/qt/FileFilter.h"

#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

namespace folivo {
namespace {

struct FilterCase {
    const char* windows;
    const char* qt;
};

// An entry whose patterns are only blanks and semicolons drops out, as "Empty" does, and a
// description with no patterns after it gives an empty string.
TEST(QtNameFilters, ConvertsWindowsFilters) {
    const FilterCase cases[] = {
        {"Folivoファイル(*.folv *.folvL *.folvR)|*.folv; *.folvL; *.folvR",
         "Folivoファイル(*.folv *.folvL *.folvR) (*.[fF][oO][lL][vV] *.[fF][oO][lL][vV][lL] "
         "*.[fF][oO][lL][vV][rR])"},
        {"Group(*.gpa)|*.gpa|", "Group(*.gpa) (*.[gG][pP][aA])"},
        {"Books|*.folvL;*.folvR|All files|*.*", "Books (*.[fF][oO][lL][vV][lL] *.[fF][oO][lL][vV][rR]);;All files (*)"},
        {"Images|  *.jpg ;  *.png  |", "Images (*.[jJ][pP][gG] *.[pP][nN][gG])"},
        {"Empty|;  ;|Text|*.txt", "Text (*.[tT][xX][tT])"},
        {"", ""},
        {"Only a description", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QtNameFilters(c.windows), c.qt) << "filter: " << c.windows;
    }
}

// Only letters outside brackets become two-case sets, so the 2 in *.j2k stays. *.* turns into *,
// since on Windows it also takes names without a dot.
TEST(CaseInsensitiveGlob, ConvertsPatterns) {
    const FilterCase cases[] = {
        {"*.folvL", "*.[fF][oO][lL][vV][lL]"},
        {"*.*", "*"},
        {"*", "*"},
        {"page?.bmp", "[pP][aA][gG][eE]?.[bB][mM][pP]"},
        {"*.j2k", "*.[jJ]2[kK]"},
        {"*.[ab]", "*.[ab]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CaseInsensitiveGlob(c.windows), c.qt) << "pattern: " << c.windows;
    }
}

TEST(CaseInsensitiveGlob, MatchesNamesInAnyCase) {
    const QString glob = QString::fromStdString(CaseInsensitiveGlob("*.folvL"));
    // The expression is anchored, so a match has to cover the whole name.
    const QRegularExpression matcher(QRegularExpression::wildcardToRegularExpression(glob));
    EXPECT_TRUE(matcher.match("STORY.FOLVL").hasMatch());
    EXPECT_TRUE(matcher.match("story.folvl").hasMatch());
    EXPECT_TRUE(matcher.match("Story.FolvL").hasMatch());
    EXPECT_FALSE(matcher.match("story.folvR").hasMatch());
}

}  // namespace
}  // namespace folivo
