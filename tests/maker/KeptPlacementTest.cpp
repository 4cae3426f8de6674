// The main window's size, place, maximised state and split, kept from one
// run to the next in an INI file.

#include <QScreen>

#include "MakerFixture.h"
#include "maker/widgets/ScreenPlacement.h"

namespace zelkit::testing {
namespace {

class KeptPlacement : public MakerFixture {
protected:
    // The window of the next run, brought back from the same file.
    std::unique_ptr<TForm1> NextRun() {
        auto next = std::make_unique<TForm1>();
        next->PlacementFile = file;
        next->RestorePlacement();
        next->show();
        QCoreApplication::processEvents();
        return next;
    }

    void SetUp() override {
        form1.PlacementFile = file;
        form1.RestorePlacement();
        form1.show();
        QCoreApplication::processEvents();
    }

    std::filesystem::path file = tree.Root() / "config" / "zelkit.ini";
};

TEST_F(KeptPlacement, TheFirstRunOpensAsDesigned) {
    EXPECT_EQ(form1.frameGeometry().size(), QSize(640, 480));
    EXPECT_EQ(form1.HeaderControl1->SectionWidth(0), 320);
}

TEST_F(KeptPlacement, SizePlaceAndSplitComeBack) {
    const QRect screen = form1.screen()->availableGeometry();
    form1.setGeometry(QRect(screen.topLeft() + QPoint(30, 40), QSize(700, 420)));
    form1.HeaderControl1->resizeSection(0, 180);
    QCoreApplication::processEvents();
    form1.KeepPlacement();
    ASSERT_TRUE(std::filesystem::exists(file));

    const std::unique_ptr<TForm1> next = NextRun();
    EXPECT_EQ(next->geometry(), form1.geometry());
    EXPECT_EQ(next->HeaderControl1->SectionWidth(0), 180);
    // The window's resize came after: the list is one pixel short of it.
    EXPECT_EQ(next->ListBox1->width(), 179);
    EXPECT_EQ(next->ScrollBox1->x(), 180);
    EXPECT_EQ(next->ScrollBox1->geometry().right() + 1, next->centralWidget()->width());
}

TEST_F(KeptPlacement, AWindowLeftWhereNoScreenIsComesBackOntoOne) {
    const QRect screen = form1.screen()->availableGeometry();
    form1.move(screen.right() + 3000, screen.bottom() + 2000);
    QCoreApplication::processEvents();
    form1.KeepPlacement();
    const std::unique_ptr<TForm1> next = NextRun();
    EXPECT_TRUE(screen.intersects(next->frameGeometry()))
        << "at " << next->frameGeometry().x() << ", " << next->frameGeometry().y();
    EXPECT_EQ(next->size(), form1.size());
}

TEST_F(KeptPlacement, AMaximisedWindowComesBackMaximised) {
    form1.showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form1.isMaximized());
    form1.KeepPlacement();
    const std::unique_ptr<TForm1> next = NextRun();
    EXPECT_TRUE(next->isMaximized());
}

TEST_F(KeptPlacement, TheSplitIsDraggedBetweenTheListAndThePreview) {
    const int x = form1.Splitter1->geometry().center().x();
    EXPECT_LE(std::abs(x - form1.ScrollBox1->x()), TSplitHandle::kWidth);
    form1.Splitter1->OnDrag(250);
    EXPECT_EQ(form1.HeaderControl1->SectionWidth(0), 250);
    EXPECT_EQ(form1.ListBox1->width(), 248);
    EXPECT_EQ(form1.ScrollBox1->x(), 250);
    EXPECT_LE(std::abs(form1.Splitter1->geometry().center().x() - 250), TSplitHandle::kWidth);
}

// A file that is not ours, or that says nothing useful, opens the window
// as on the first run.
TEST_F(KeptPlacement, AnUnreadableFileOpensAsTheFirstRun) {
    tree.File("config/zelkit.ini", "[MainWindow]\nGeometry=@ByteArray(junk)\nSplit=wide\n");
    const std::unique_ptr<TForm1> next = NextRun();
    EXPECT_EQ(next->frameGeometry().size(), QSize(640, 480));
    EXPECT_EQ(next->HeaderControl1->SectionWidth(0), 320);
}

}  // namespace
}  // namespace zelkit::testing
