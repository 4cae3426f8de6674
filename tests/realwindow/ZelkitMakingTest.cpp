// Making a book with Zelkit as a user does: scans dragged from another
// program onto the list, the page mode asked once, the preview zoomed from
// its menu, the book saved through the real save dialog and registered in
// a group, and the program left with or without saving.

#include <set>

#include "ZelkitFixture.h"

namespace realwindow {
namespace {

constexpr QRgb kScanColours[] = {0xD04040, 0x40A050, 0x4060D0};
constexpr int kTolerance = 12;

// The rows written for the three scans, each a spread cut at half its
// width, with its path in lower case.
const std::string kThreeSpreads =
    "600,0,1200,900,d:\\scans\\vol1\\p1.jpg\r\n"
    "600,0,1200,900,d:\\scans\\vol1\\p2.jpg\r\n"
    "600,0,1200,900,d:\\scans\\vol1\\p3.jpg\r\n";

// Every file below a folder, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& folder) {
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).string());
    return files;
}

// The smallest rectangle holding every pixel of the colour in the area, and
// how many there are.
struct Painted {
    QRect extent;
    int pixels = 0;
};

Painted PaintedIn(const QImage& shot, const QRect& area, QRgb colour) {
    Painted painted;
    const QRect inside = area & shot.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (Near(shot.pixel(x, y), colour, kTolerance)) {
                painted.extent |= QRect(x, y, 1, 1);
                ++painted.pixels;
            }
    return painted;
}

class ZelkitMakingTest : public ZelkitTest {
protected:
    // Three 1200 x 900 scans in D:\scans\vol1, each of its own colour.
    std::vector<fs::path> WriteScans() {
        std::vector<fs::path> scans;
        for (int i = 0; i < 3; ++i)
            scans.push_back(User().Write("library/scans/vol1/p" + std::to_string(i + 1) + ".jpg",
                                         FlatJpeg(1200, 900, kScanColours[i])));
        return scans;
    }

    // The three scans dragged in and taken as spreads.
    void MakeABookOfThreeSpreads() {
        ASSERT_NO_FATAL_FAILURE(DragOntoANewLeftReadingBook(WriteScans()));
        ASSERT_NO_FATAL_FAILURE(AnswerPageMode(kTwoPagesButton));
        ASSERT_EQ(WaitForPreviewOf(kScanColours[2]), "");
    }

    // Waits until the preview is filled by the colour and shows none of
    // the other scans; the failure as text.
    std::string WaitForPreviewOf(QRgb colour) {
        return WaitForScreen([&](const QImage& shot) -> std::string {
            const QRect area = PreviewArea();
            const int shown = PaintedIn(shot, area, colour).pixels;
            if (shown < area.width() * area.height() / 2)
                return "the preview shows " + std::to_string(shown) + " pixels of " + Hex(colour);
            for (QRgb other : kScanColours)
                if (other != colour && PaintedIn(shot, area, other).pixels > 0)
                    return "the preview still shows " + Hex(other);
            return {};
        });
    }

    // Waits until the picture of that colour fills exactly a rectangle of
    // that size in the preview; the failure as text.
    std::string WaitForPaintedSize(QRgb colour, QSize size) {
        return WaitForScreen([&](const QImage& shot) -> std::string {
            const Painted painted = PaintedIn(shot, PreviewArea(), colour);
            if (painted.extent.size() != size || painted.pixels != size.width() * size.height())
                return "the picture is painted over " + std::to_string(painted.extent.width()) + " x " +
                       std::to_string(painted.extent.height()) + " (" + std::to_string(painted.pixels) +
                       " pixels), not " + std::to_string(size.width()) + " x " + std::to_string(size.height());
            return {};
        });
    }
};

TEST_F(ZelkitMakingTest, DraggedScansAskOnceForThePageModeAndThePreviewShowsTheLast) {
    ASSERT_NO_FATAL_FAILURE(DragOntoANewLeftReadingBook(WriteScans()));

    const std::optional<ClientWindow> dialog = WaitForWindow(*zelkit_, "取り込み設定");
    ASSERT_TRUE(dialog) << "no page-mode dialog after the drop";
    const auto outerHeight = [&] { return OuterHeight(dialog->id); };
    // Made wider and taller: the width stays, the height goes back.
    const QRect client = SettledClientArea(dialog->id);
    Hands().ResizeWindow(dialog->id, {client.width() + 60, client.height() + 50});
    EXPECT_TRUE(PollUntil([&] { return X().ClientArea(dialog->id).width() == client.width() + 60; }, kWindowBound))
        << "the width does not follow the drag";
    EXPECT_TRUE(PollUntil([&] { return outerHeight() == 371; }, kWindowBound)) << "outer height " << outerHeight();

    Hands().Click(SettledClientArea(dialog->id).topLeft() + kTwoPagesButton);
    ASSERT_TRUE(WaitUntilGone(dialog->id)) << "the page-mode dialog stayed after 2ぺ－ジで表示";
    // One question for the whole drop.
    EXPECT_FALSE(WaitForWindow(*zelkit_, "取り込み設定", Bound(2000))) << "the page-mode dialog came again";

    EXPECT_EQ(WaitForPreviewOf(kScanColours[2]), "");
}

// The dialog may be shown before openbox has framed it; it must still come
// up 371 high with its frame, not 371 high inside it.
TEST_F(ZelkitMakingTest, PageModeDialogIs371HighWhenFirstShown) {
    ASSERT_NO_FATAL_FAILURE(DragOntoANewLeftReadingBook(WriteScans()));
    const std::optional<ClientWindow> dialog = WaitForWindow(*zelkit_, "取り込み設定");
    ASSERT_TRUE(dialog) << "no page-mode dialog after the drop";
    const auto outerHeight = [&] { return OuterHeight(dialog->id); };
    EXPECT_TRUE(PollUntil([&] { return outerHeight() == 371; }, kWindowBound)) << "outer height " << outerHeight();
    ASSERT_NO_FATAL_FAILURE(AnswerPageMode(kTwoPagesButton));
}

TEST_F(ZelkitMakingTest, ZoomItemsPaintThePreviewAtTwiceAndAtHalfItsSize) {
    constexpr QRgb kGreen = 0x30B050;
    const fs::path picture = User().Write("library/scans/small.jpg", FlatJpeg(100, 75, kGreen));
    ASSERT_NO_FATAL_FAILURE(DragOntoANewLeftReadingBook({picture}));
    ASSERT_NO_FATAL_FAILURE(AnswerPageMode(kOnePageButton));
    EXPECT_EQ(WaitForPaintedSize(kGreen, {100, 75}), "") << "at its natural size";

    ASSERT_NO_FATAL_FAILURE(ChooseMenuItem(kZoomMenu, kTimesTwoItem));
    EXPECT_EQ(WaitForPaintedSize(kGreen, {200, 150}), "") << "after ×　2";

    // Halved from the natural size, not from the doubled one; 75 / 2 is 37.
    ASSERT_NO_FATAL_FAILURE(ChooseMenuItem(kZoomMenu, kHalfItem));
    EXPECT_EQ(WaitForPaintedSize(kGreen, {50, 37}), "") << "after 1　/　2";
}

TEST_F(ZelkitMakingTest, SaveAsWritesEveryRowAndOffersToRegisterTheBook) {
    const std::string group = "e:\\old\\book.folvR\r\n";
    const fs::path groupFile = User().Write("library/all.gpa", group);
    ASSERT_NO_FATAL_FAILURE(MakeABookOfThreeSpreads());

    ASSERT_NO_FATAL_FAILURE(SaveAsThroughTheDialog("mybook"));
    const fs::path book = User().Library() / "scans" / "mybook.folvL";
    EXPECT_TRUE(PollUntil([&] { return User().Read(book) == kThreeSpreads; }, kWindowBound))
        << "the book holds \"" << User().Read(book) << "\"";

    // The question after the save. Its text cannot be read back from the
    // screen; its title and its place in the command say which it is.
    EXPECT_EQ(Answer("確認", "n"), "");
    EXPECT_FALSE(WaitForWindow(*zelkit_, "グル－プ登録", Bound(2000))) << "No opened the group registration";
    EXPECT_EQ(User().Read(groupFile), group);
}

// Confirming the proposed name as it stands names the book after the folder
// of its first scan, beside that folder. (A proposal without the extension
// would be the folder itself, and Enter would open it instead of saving.)
TEST_F(ZelkitMakingTest, SaveAsConfirmedAtOnceWritesTheBookBesideTheFolderOfItsFirstScan) {
    ASSERT_NO_FATAL_FAILURE(MakeABookOfThreeSpreads());
    ASSERT_NO_FATAL_FAILURE(OpenTheSaveDialog());
    Hands().Key("Return");
    const fs::path book = User().Library() / "scans" / "vol1.folvL";
    EXPECT_TRUE(PollUntil([&] { return User().Read(book) == kThreeSpreads; }, kWindowBound))
        << "the book holds \"" << User().Read(book) << "\"";
}

TEST_F(ZelkitMakingTest, RegisteringTheSavedBookAppendsItsPathToTheChosenGroup) {
    const fs::path groupFile = User().Write("library/all.gpa", "e:\\old\\book.folvR\r\n");
    ASSERT_NO_FATAL_FAILURE(MakeABookOfThreeSpreads());
    ASSERT_NO_FATAL_FAILURE(SaveAsThroughTheDialog("mybook"));
    ASSERT_EQ(Answer("確認", "y"), "");

    ASSERT_NO_FATAL_FAILURE(WaitForGroupRegistration());
    ASSERT_EQ(ChooseGroup(0), "");
    ASSERT_NO_FATAL_FAILURE(AddToTheChosenGroup());

    EXPECT_EQ(User().Read(groupFile), "e:\\old\\book.folvR\r\nD:\\scans\\mybook.folvL\r\n");
    EXPECT_EQ(User().Read(User().Library() / "scans" / "mybook.folvL"), kThreeSpreads);
}

TEST_F(ZelkitMakingTest, ExitWithAnUnmodifiedListEndsWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(StartZelkit());
    ASSERT_NO_FATAL_FAILURE(Choose(kLeftReadingBook));
    ASSERT_NO_FATAL_FAILURE(ChooseMenuItem(kFileMenu, kExitItem));
    EXPECT_EQ(ExitOfZelkit(), "exit status 0");
}

TEST_F(ZelkitMakingTest, ExitWithAModifiedListAsksAndNoEndsWithoutWriting) {
    ASSERT_NO_FATAL_FAILURE(MakeABookOfThreeSpreads());
    const std::set<std::string> before = FilesBelow(User().Root());

    ASSERT_NO_FATAL_FAILURE(ChooseMenuItem(kFileMenu, kExitItem));
    const std::optional<ClientWindow> question = WaitForWindow(*zelkit_, "Zelkit");
    ASSERT_TRUE(question) << "Exit asked nothing about the modified list";
    Hands().Activate(question->id);
    Hands().Key("n");
    EXPECT_EQ(ExitOfZelkit(), "exit status 0");

    // Nothing new anywhere: not in the library, not beside the program. The
    // window's size and place, kept for the next run, are all it leaves.
    std::set<std::string> after = FilesBelow(User().Root());
    EXPECT_EQ(after.erase("config/folivo/zelkit.ini"), 1u) << "the window's place was not kept";
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace realwindow
