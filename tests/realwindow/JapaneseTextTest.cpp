// Qt's own dialogs speak Japanese in both programs, as every text of ours
// does. Their titles are what can be read back from the window manager.

#include <algorithm>

#include "FolivoFixture.h"
#include "ZelkitFixture.h"

namespace realwindow {
namespace {

// A title in Japanese: some of it is not ASCII, and none of it is the
// English one Qt gives when its translations are not loaded.
std::string JapaneseTitleProblems(const std::string& title, const std::string& english) {
    const bool ascii = std::all_of(title.begin(), title.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii || title == english) return "the dialog's title is \"" + title + "\"";
    return {};
}

class FolivoJapaneseTextTest : public FolivoTest {};

TEST_F(FolivoJapaneseTextTest, LoadOpensAFileDialogTitledInJapanese) {
    ASSERT_NO_FATAL_FAILURE(StartFolivo());
    ASSERT_EQ(WaitForTitleScreen(X().ClientArea(window_), {640, 480}), "");
    Hands().Click(CaptionPoint(Display(), TitleCaption::Load));
    const std::optional<ClientWindow> dialog = WaitForOtherWindow(*folivo_, {window_});
    ASSERT_TRUE(dialog) << "LOAD opened no file dialog; " << DescribeWindows(*folivo_);
    EXPECT_EQ(JapaneseTitleProblems(dialog->title, "Open"), "");
}

class ZelkitJapaneseTextTest : public ZelkitTest {};

TEST_F(ZelkitJapaneseTextTest, SaveAsOpensAFileDialogTitledInJapanese) {
    ASSERT_NO_FATAL_FAILURE(StartZelkit());
    ASSERT_NO_FATAL_FAILURE(Choose(kLeftReadingBook));
    ASSERT_NO_FATAL_FAILURE(OpenTheSaveDialog());
    const std::optional<ClientWindow> dialog = WaitForOtherWindow(*zelkit_, {mainWindow_});
    ASSERT_TRUE(dialog) << "no save dialog";
    EXPECT_EQ(JapaneseTitleProblems(dialog->title, "Save As"), "");
}

}  // namespace
}  // namespace realwindow
