/*
 * Checks how a path's extension and file kind, and the book title in a group line, are cut out of
 * Shift_JIS byte strings. Each table row goes through the functions under test inside a
 * SCOPED_TRACE, so a failure names its input. Both tables hold characters whose second byte equals
 * the backslash, which a plain byte search would take for a separator.
 */
#include <gtest/gtest.h>

#include "TempTree.h"
#include "core/book/FileKind.h"
#include "core/book/LineText.h"

namespace folivo {
namespace {

using testing::Sjis;

struct KindCase {
    std::string path;
    std::string ext;
    TFileKind kind;
};

// The extension runs from the last dot after the last backslash or drive colon, with its dot and
// case kept. The kind compares it whole and without case: "x.folv.folvL" is a left book,
// "story.folvLX" is fkOther.
TEST(FileKind, FollowsTheExtensionAlone) {
    const KindCase cases[] = {
        {"d:\\books\\STORY.FOLVL", ".FOLVL", TFileKind::fkBookLeft},
        {"d:\\books\\story.folvl", ".folvl", TFileKind::fkBookLeft},
        {"x.folv.folvL", ".folvL", TFileKind::fkBookLeft},
        {"d:\\a.b\\story.folvR", ".folvR", TFileKind::fkBookRight},
        {"story.Folv", ".Folv", TFileKind::fkBook},
        {"d:\\shelf.gpa", ".gpa", TFileKind::fkGroup},
        {"d:\\scan\\p001.jpg", ".jpg", TFileKind::fkOther},
        // No dot after the last separator: no extension.
        {"d:\\folder.v2\\readme", "", TFileKind::fkOther},
        {"c:name", "", TFileKind::fkOther},
        {"c:.folvL", ".folvL", TFileKind::fkBookLeft},
        {"", "", TFileKind::fkOther},
        {"story.folvLX", ".folvLX", TFileKind::fkOther},
        {"story.", ".", TFileKind::fkOther},
        // The 0x5C of 表 is not a separator, so the dot before it still counts.
        {Sjis("d:\\x.folvR表"), Sjis(".folvR表"), TFileKind::fkOther},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileExtOf(c.path), c.ext);
        EXPECT_EQ(FileKindOf(c.path), c.kind);
    }
}

// Blanks and line ends around the line go first, then the folder, then the last extension only:
// "\t d:\\shelf\\a.b.folvL" gives "a.b".
TEST(GroupBookTitle, IsTheTrimmedFileNameWithoutExtension) {
    const std::pair<std::string, std::string> cases[] = {
        {"d:\\shelf\\My Story.folvR", "My Story"},
        {"d:\\shelf\\My Story.folvR   \r\n", "My Story"},
        {"\t d:\\shelf\\a.b.folvL", "a.b"},
        {Sjis("d:\\shelf\\表紙.folvR"), Sjis("表紙")},
        {Sjis("d:\\棚\\ソ"), Sjis("ソ")},
        {"d:noext", "noext"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& [line, title] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(GroupBookTitle(line), title);
    }
}

}  // namespace
}  // namespace folivo
