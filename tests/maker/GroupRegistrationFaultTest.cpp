// Registering a book in a group while the disk refuses, fails or the
// program is killed: the group stays byte for byte, nothing of the rewrite
// stays behind, the user is told in Japanese, and the dialog stays open with
// its groups so that the book can go into another.

#include <csignal>

#include "FaultInjection.h"
#include "MakerFixture.h"

namespace zelkit::testing {
namespace {

using folivo::testing::ArmedFaults;
using folivo::testing::Fault;
using folivo::testing::JapaneseApartFrom;
using folivo::testing::KilledInChild;
using folivo::testing::SmallFileSystem;
using folivo::testing::UnfinishedSaves;

constexpr const char* kGroup = "d/all.gpa";
constexpr const char* kOldGroup = "E:\\old\\a.folvL\r\nE:\\old\\b.folvR";
constexpr const char* kRegistered = "E:\\old\\a.folvL\r\nE:\\old\\b.folvR\r\nE:\\Book.folvL\r\n";
constexpr const char* kLabel = "group registration";

class GroupRegistrationFaults : public MakerFixture {
protected:
    GroupRegistrationFaults() {
        folivo::DriveMap map = DriveEAt(tree.Root());
        map.Set('D', tree.Root() / "d");
        folivo::DriveMap::SetCurrent(map);
        tree.Folder("d");
        tree.File("prog/shelf/other.gpa", "");
        // A left-reading book just saved as E:\Book.folvL.
        Make(&TForm2::Image1Click);
        AddRows({"0,0,8,8,e:\\scan\\p001.jpg"});
        form1.Entries.SetFileName("E:\\Book.folvL");
    }

    // The dialog as Save As shows it, with the group on D: chosen.
    void ChooseTheGroupOnD() {
        asked.clear();
        form4.setResult(0);
        form4.SearchGroups();
        ASSERT_EQ(form4.GroupPaths.size(), 2u);
        form4.FormShow();
    }

    void ExpectToldAndKept(const std::string& reason = "") {
        ASSERT_FALSE(asked.empty());
        const std::string text = asked.back().text.toStdString();
        EXPECT_TRUE(text.starts_with("グル－プに登録できませんでした\n")) << text;
        EXPECT_TRUE(JapaneseApartFrom(text, Host(kGroup).string()));
        EXPECT_TRUE(reason.empty() || text.find(reason) != std::string::npos) << text;
        EXPECT_EQ(asked.back().icon, QMessageBox::Critical);
        // The dialog stays, its groups listed; the maker's list is untouched.
        EXPECT_NE(form4.result(), QDialog::Accepted);
        EXPECT_EQ(form4.ListBox1->count(), 2);
        EXPECT_EQ(form4.ListBox3->count(), 0);
        EXPECT_EQ(Rows(), std::vector<std::string>{"0,0,8,8,e:\\scan\\p001.jpg"});
        EXPECT_EQ(form1.Entries.FileName(), "E:\\Book.folvL");
    }

    // The user chooses the other group instead.
    void ExpectRegisteredElsewhere() {
        form4.ListBox1->setCurrentRow(1);
        form4.ListBox1Click();
        form4.Button1Click();
        EXPECT_EQ(form4.result(), QDialog::Accepted);
        EXPECT_EQ(Contents("prog/shelf/other.gpa"), "E:\\Book.folvL\r\n");
        tree.File("prog/shelf/other.gpa", "");
    }
};

TEST_F(GroupRegistrationFaults, ARefusedRewriteKeepsTheGroupAndTheDialog) {
    for (const Fault& fault : folivo::testing::RefusingFaults()) {
        SCOPED_TRACE(fault.what);
        tree.File(kGroup, kOldGroup);
        ChooseTheGroupOnD();
        {
            ArmedFaults armed(Host("d"), fault, kLabel);
            form4.Button1Click();
            EXPECT_GT(armed.Injected(), 0);
        }
        ExpectToldAndKept();
        EXPECT_EQ(Contents(kGroup), fault.AfterRename() ? kRegistered : kOldGroup);
        EXPECT_EQ(UnfinishedSaves(Host("d")), std::vector<std::string>{});
        ExpectRegisteredElsewhere();
    }
}

// Killed before the rename, the group is there as it was, and after it
// with the book; the next rewrite goes through and clears what the killed
// one left.
TEST_F(GroupRegistrationFaults, AKilledRewriteLeavesTheOldGroupOrTheNewOneAndTheNextSucceeds) {
    for (const Fault& kill : folivo::testing::KillingFaults()) {
        SCOPED_TRACE(kill.what);
        tree.File(kGroup, kOldGroup);
        ChooseTheGroupOnD();
        ASSERT_EQ(KilledInChild(
                      Host("d"), kill, [&] { form4.Button1Click(); }, kLabel),
                  SIGKILL);
        EXPECT_EQ(Contents(kGroup), kill.AfterRename() ? kRegistered : kOldGroup);
        EXPECT_EQ(UnfinishedSaves(Host("d")).size(), kill.AfterRename() ? 0u : 1u);

        // Registered again from the dialog still open; after a rename that
        // went through, the book is in the group twice, as a repeated
        // registration puts it.
        form4.Button1Click();
        EXPECT_EQ(form4.result(), QDialog::Accepted);
        EXPECT_EQ(Contents(kGroup), kill.AfterRename() ? std::string(kRegistered) + "E:\\Book.folvL\r\n" : kRegistered);
        EXPECT_EQ(UnfinishedSaves(Host("d")), std::vector<std::string>{});
    }
}

TEST_F(GroupRegistrationFaults, AGroupThatBecameAFolderIsLeftAlone) {
    tree.File(kGroup, kOldGroup);
    ChooseTheGroupOnD();
    std::filesystem::remove(Host(kGroup));
    tree.File("d/all.gpa/inside.txt", "mine");
    form4.Button1Click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("グル－プファイルを読めません\n")))
        << asked[0].text.toStdString();
    EXPECT_EQ(Contents("d/all.gpa/inside.txt"), "mine");
    EXPECT_EQ(UnfinishedSaves(Host("d")), std::vector<std::string>{});
    EXPECT_EQ(form4.ListBox1->count(), 2);
    ExpectRegisteredElsewhere();
}

TEST_F(GroupRegistrationFaults, AFullOrReadOnlyDiskKeepsTheGroup) {
    SmallFileSystem disk(Host("d"), 64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    tree.File(kGroup, kOldGroup);
    ASSERT_TRUE(disk.Fill());
    ChooseTheGroupOnD();
    form4.Button1Click();
    ExpectToldAndKept("ディスクの空き容量が足りません");
    EXPECT_EQ(Contents(kGroup), kOldGroup);
    EXPECT_EQ(UnfinishedSaves(Host("d")), std::vector<std::string>{});

    ASSERT_TRUE(disk.MakeReadOnly());
    ChooseTheGroupOnD();
    form4.Button1Click();
    ExpectToldAndKept("読み取り専用のドライブです");
    EXPECT_EQ(Contents(kGroup), kOldGroup);
    ExpectRegisteredElsewhere();
}

}  // namespace
}  // namespace zelkit::testing
