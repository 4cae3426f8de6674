// A long drop tells how many files it has read, of how many, and can be
// stopped: the list, its modified flag and its file name are then as they
// were before the drop, and nothing of it is reported or undoable.

#include <thread>

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>

#include "MakerFixture.h"
#include "maker/widgets/DropProgressDialog.h"

namespace zelkit::testing {
namespace {

class LongDrop : public MakerFixture {
protected:
    void SetUp() override { Make(&TForm2::Image1Click); }

    // count small pictures below E:\scan, with an unreadable one among
    // them; their host paths.
    std::vector<std::filesystem::path> Scans(int count) {
        std::vector<std::filesystem::path> paths;
        for (int i = 0; i < count; ++i) {
            const std::string name = "scan/p" + std::to_string(i) + ".bmp";
            if (i == count / 2)
                tree.File(name, "not a picture");
            else
                Picture(name, 8, 6);
            paths.push_back(Host(name));
        }
        return paths;
    }
};

TEST_F(LongDrop, TellsEachFileReadOfHowMany) {
    Drop(Scans(60));
    ASSERT_EQ(progress.size(), 60u);
    EXPECT_EQ(progress.front(), std::make_pair(1, 60));
    EXPECT_EQ(progress.back(), std::make_pair(60, 60));
    EXPECT_EQ(Rows().size(), 59u);
}

TEST_F(LongDrop, AStoppedDropLeavesTheListAsItWas) {
    Picture("first/a.bmp", 10, 7);
    Drop({Host("first/a.bmp")});
    saveAnswers = {Host("first.folvL")};
    answers = {QMessageBox::No};
    form1.SaveAs1Click();
    const std::vector<std::string> before = Rows();
    const std::string fileName = form1.Entries.FileName();
    ClickRow(0);
    asked.clear();

    stopAt = 40;
    Drop(Scans(60));
    EXPECT_EQ(progress.back(), std::make_pair(40, 60)) << "files were read after the stop";
    EXPECT_EQ(Rows(), before);
    EXPECT_FALSE(form1.Entries.Modified());
    EXPECT_EQ(form1.Entries.FileName(), fileName);
    EXPECT_TRUE(asked.empty()) << "the unreadable file of a stopped drop was reported";
    EXPECT_EQ(form1.Entries.History().count(), 1) << "a stopped drop is a step of the history";
    EXPECT_EQ(form1.Image1->Picture().size(), QSize(10, 7)) << "the preview shows a picture of the stopped drop";
}

// A drop that ends within half a second shows nothing; one that runs on
// shows its dialog, whose button stops it.
TEST(DropProgressDialog, ShowsAfterHalfASecondAndItsButtonStops) {
    QWidget owner;
    owner.show();
    TDropProgressDialog progress(owner);
    EXPECT_TRUE(progress.Advance(1, 100));
    EXPECT_EQ(owner.findChild<QProgressDialog*>(), nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(TDropProgressDialog::kShownAfterMs + 20));
    EXPECT_TRUE(progress.Advance(2, 100));
    auto* dialog = owner.findChild<QProgressDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->value(), 2);
    EXPECT_EQ(dialog->maximum(), 100);
    EXPECT_TRUE(dialog->labelText().contains(QStringLiteral("2 / 100"))) << dialog->labelText().toStdString();
    QPushButton* cancel = dialog->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("中止"));
    cancel->click();
    EXPECT_FALSE(progress.Advance(100, 100));
}

}  // namespace
}  // namespace zelkit::testing
