// A user's whole job: a folder of scans made into a left-reading book in
// Zelkit and registered in a group below the program folder, then found on
// Folivo's bookshelf, its covers seen on hover, opened by a click and read.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BookFixture.h"
#include "MakerFixture.h"
#include "core/fs/WinFiles.h"
#include "viewer/screens/Bookshelf.h"
#include "viewer/screens/ShelfLayout.h"
#include "viewer/screens/TitleScreen.h"

namespace zelkit::testing {
namespace {

using Input = folivo::HeadlessPlatform::Input;
namespace layout = folivo::shelf_layout;

// The middle of the viewer's 640 × 480 window, where shelf boxes are
// measured from.
constexpr int cx = 320, cy = 240;

// One scan: a 1200 × 900 spread whose halves are painted in two colours.
struct Scan {
    const char* name;
    std::uint32_t left, right;
};
const Scan kScans[] = {
    {"p1.bmp", 0xC03020, 0x2060C0},
    {"p2.bmp", 0x20A040, 0xE0C020},
    {"p3.bmp", 0x8030A0, 0x30C0C0},
};

// Both programs on one machine: drive D: is the tree's "d" folder, and
// both look for groups below the tree's "prog" folder, E:\prog, as below
// the folder they run from.
class MakerToViewer : public MakerFixture {
protected:
    MakerToViewer() {
        folivo::DriveMap map = DriveEAt(tree.Root());
        map.Set('D', tree.Folder("d"));
        folivo::DriveMap::SetCurrent(map);
        folivo::TForm1TestAccess::Settings(viewer.form).PageSpeed = 1000;  // each step of an animation takes one frame
    }

    // The colour of the viewer's frame at (x, y).
    static std::uint32_t At(const folivo::Surface& frame, int x, int y) { return frame.At(x, y) & 0xFFFFFF; }
    // How many pixels of a box are yellow, the colour of the row under the
    // pointer.
    static int Yellow(const folivo::Surface& frame, const folivo::TRect& box) {
        int n = 0;
        for (int y = cy + box.Top; y < cy + box.Bottom; ++y)
            for (int x = cx + box.Left; x < cx + box.Right; ++x) {
                const std::uint32_t p = At(frame, x, y);
                n += (p >> 16) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) < 0x60;
            }
        return n;
    }
    static std::uint32_t Middle(const folivo::Surface& frame, const folivo::TRect& box) {
        return At(frame, cx + (box.Left + box.Right) / 2, cy + (box.Top + box.Bottom) / 2);
    }

    folivo::testing::BookFixture viewer;
    const std::filesystem::path programFolder = tree.Folder("prog");
};

TEST_F(MakerToViewer, AFolderOfScansIsMadeRegisteredFoundOnTheShelfAndRead) {
    // A book the group already lists: a single page of grey.
    tree.File("d/old.bmp", folivo::testing::MakeBmp24(40, 60, [](int, int) { return 0x808080u; }));
    tree.File("d/old.folvL", "0,0,40,60,d:\\old.bmp\r\n");
    tree.File("prog/shelf/manga.gpa", "d:\\old.folvL\r\n");
    for (const Scan& scan : kScans)
        tree.File(std::string("d/scans/Vol 1/") + scan.name,
                  folivo::testing::MakeBmp24(1200, 900, [&](int x, int) { return x < 600 ? scan.left : scan.right; }));

    // --- Zelkit: a left-reading book, the folder dropped, each image a spread.
    Make(&TForm2::Image1Click);
    ASSERT_EQ(form3.Button2->text(), QStringLiteral("2ぺ－ジで表示"));
    pageModeAnswer = 2;
    Drop({Host("d/scans/Vol 1")});
    ASSERT_EQ(Rows().size(), 3u);

    // Save As under the proposed name, Yes to registration, and the group
    // below the program folder chosen in the registration dialog.
    onModal = [this](QDialog& dialog) {
        if (&dialog != &form4) return;
        form4.FormShow();
        ASSERT_EQ(form4.ListBox1->count(), 1);
        EXPECT_EQ(form4.ListBox1->item(0)->text(), QStringLiteral("e:\\prog\\shelf\\manga.gpa"));
        form4.ListBox1->setCurrentRow(0);
        form4.ListBox1Click();
        form4.Button1Click();
    };
    asked.clear();
    saveAnswers.push_back(Host("d/scans/Vol 1"));
    answers = {QMessageBox::Yes};
    form1.SaveAs1Click();
    EXPECT_EQ(proposals.back(), Host("d/scans/vol 1.folvL"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("今作成したファイルをグル－プに登録しますか？"));

    EXPECT_EQ(Contents("d/scans/Vol 1.folvL"),
              "600,0,1200,900,d:\\scans\\vol 1\\p1.bmp\r\n"
              "600,0,1200,900,d:\\scans\\vol 1\\p2.bmp\r\n"
              "600,0,1200,900,d:\\scans\\vol 1\\p3.bmp\r\n");
    EXPECT_EQ(Contents("prog/shelf/manga.gpa"), "d:\\old.folvL\r\nD:\\scans\\Vol 1.folvL\r\n");

    // --- Folivo: a right click on the title screen opens the shelf.
    folivo::TForm1& form = viewer.form;
    folivo::HeadlessPlatform& machine = viewer.machine;
    machine.AtFrame(2, Input::Down(folivo::MouseButton::Right, cx, cy));
    machine.AtFrame(3, Input::Up(folivo::MouseButton::Right, cx, cy));

    const folivo::TRect newRow = layout::BookRowBox(1);
    const int rowX = cx + (newRow.Left + newRow.Right) / 2, rowY = cy + (newRow.Top + newRow.Bottom) / 2;
    std::vector<folivo::Surface> listFrames;
    folivo::TCoverMissing beforeHover{}, afterHover{};
    bool clicked = false;
    int listPasses = 0;
    const auto hoverDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    machine.OnPresent([&](const folivo::Surface& frame, int index) {
        if (form.ShelfState().ShelfPhase != folivo::TShelfPhase::ListsOpen) return;
        const int pass = listPasses++;
        if (pass < 4) listFrames.push_back(frame);
        if (pass == 1) {
            beforeHover = form.ShelfState().CoverMissing;
            machine.AtFrame(index + 1, Input::Move(rowX, rowY));
        }
        // The covers are decoded in the background: on a busy machine they
        // may take longer than the shelf waits for them, so the click waits
        // until they are no longer coming (or, failing that, a long while).
        if (pass >= 4 && !clicked) {
            const folivo::TCoverMissing missing = form.ShelfState().CoverMissing;
            const bool coming = missing[0] == folivo::kCoverComing || missing[1] == folivo::kCoverComing;
            if (coming && std::chrono::steady_clock::now() < hoverDeadline) return;
            afterHover = missing;
            listFrames.push_back(frame);
            clicked = true;
            machine.AtFrame(index + 1, Input::Down(folivo::MouseButton::Left, rowX, rowY));
            machine.AtFrame(index + 2, Input::Up(folivo::MouseButton::Left, rowX, rowY));
        }
    });
    folivo::TTitleScreenParts title = folivo::TForm1TestAccess::TitleParts(form);
    title.shelf.programFolder = &programFolder;
    ASSERT_EQ(folivo::TitleScreen(folivo::TForm1TestAccess::Services(form), title), folivo::TScreenMode::Reading);
    EXPECT_TRUE(viewer.Messages().empty());

    // The group is listed, its books are rows titled by their names.
    ASSERT_EQ(form.ShelfLibrary().GroupCount, 1);
    EXPECT_EQ(form.ShelfLibrary().GroupNames[0], "manga.gpa");
    const folivo::Result<std::string> programWin = folivo::HostToWin(programFolder);
    ASSERT_TRUE(programWin);
    EXPECT_EQ(form.ShelfLibrary().GroupFolders[0], *programWin + "\\shelf");
    ASSERT_EQ(form.ShelfLibrary().BookCount, 2);
    EXPECT_EQ(form.ShelfLibrary().BookTitles[0], "old");
    EXPECT_EQ(form.ShelfLibrary().BookTitles[1], "Vol 1");
    EXPECT_EQ(form.ShelfLibrary().BookPaths[1], "D:\\scans\\Vol 1.folvL");

    // The old book's grey cover first; over the new row, the halves of the
    // first spread in the cover boxes.
    ASSERT_GE(listFrames.size(), 5u);
    EXPECT_EQ(beforeHover, (folivo::TCoverMissing{0, -1}));
    EXPECT_EQ(Middle(listFrames[1], layout::kCoverBoxes[0]), 0x808080u);
    EXPECT_EQ(Yellow(listFrames[1], newRow), 0);
    EXPECT_GT(Yellow(listFrames[4], newRow), 5);
    EXPECT_EQ(afterHover, (folivo::TCoverMissing{0, 0})) << "the covers of the row pointed at were still coming after 30 s";
    EXPECT_EQ(Middle(listFrames[4], layout::kCoverBoxes[0]), kScans[0].left);
    EXPECT_EQ(Middle(listFrames[4], layout::kCoverBoxes[1]), kScans[0].right);

    // The click opened the book: each scan split into its two halves, the
    // last spread starting at page 4.
    EXPECT_EQ(form.ViewerSettings().LastBookFolder, "D:\\scans");
    EXPECT_EQ(form.CurrentBook().Page(0), (folivo::TRect{0, 0, 600, 900}));
    EXPECT_EQ(form.CurrentBook().Page(1), (folivo::TRect{600, 0, 1200, 900}));
    EXPECT_EQ(form.CurrentBook().LastPage, 4);

    // --- Reading: the first spread faces as the scan was painted; the
    // left arrow turns a left-reading book forward.
    struct Shown {
        int leftPage;
        bool turning;
        std::uint32_t left, right;
    };
    std::vector<Shown> shown;
    machine.OnPresent([&](const folivo::Surface& frame, int index) {
        if (shown.empty()) {
            machine.AtFrame(index + 2, Input::Press(folivo::Key::Left));
            machine.AtFrame(index + 3, Input::Release(folivo::Key::Left));
            machine.AtFrame(index + 20, Input::Press(folivo::Key::Escape));
        }
        shown.push_back({form.Reading().LeftPage, form.Reading().TurnDirection != folivo::TTurnDirection::None,
                         At(frame, cx / 2, cy), At(frame, cx + cx / 2, cy)});
    });
    EXPECT_THROW(viewer.Read(), folivo::ProcessEnded);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front().leftPage, 0);
    EXPECT_FALSE(shown.front().turning);
    EXPECT_EQ(shown.front().left, kScans[0].left);
    EXPECT_EQ(shown.front().right, kScans[0].right);
    EXPECT_EQ(shown.back().leftPage, 2);
    EXPECT_FALSE(shown.back().turning);
    EXPECT_EQ(shown.back().left, kScans[1].left);
    EXPECT_EQ(shown.back().right, kScans[1].right);
}

}  // namespace
}  // namespace zelkit::testing
