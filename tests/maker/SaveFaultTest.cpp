// Saving a book while the disk refuses, fails or the program is killed, by
// each command that writes one: Save, Save As, and the save questions of
// New, Exit and Close. Each time the old book stays byte for byte, nothing
// of the save stays behind, the user is told in Japanese, and the list,
// its modified flag and its file name stay so that the book can be saved
// elsewhere.

#include <csignal>

#include "FaultInjection.h"
#include "MakerFixture.h"

namespace zelkit::testing {
namespace {

namespace fs = std::filesystem;
using folivo::testing::ArmedFaults;
using folivo::testing::Fault;
using folivo::testing::JapaneseApartFrom;
using folivo::testing::KilledInChild;
using folivo::testing::SmallFileSystem;
using folivo::testing::UnfinishedSaves;

enum class Command { Save, SaveAs, New, Exit, Close };

struct CommandCase {
    Command command;
    const char* name;  // the write path, as the injection log names it
};

const CommandCase kCommands[] = {
    {Command::Save, "book Save"},          {Command::SaveAs, "book Save As"},       {Command::New, "book New question"},
    {Command::Exit, "book Exit question"}, {Command::Close, "book Close question"},
};

constexpr const char* kOldBook = "0,0,8,8,e:\\old\\a.jpg\r\n0,0,8,8,e:\\old\\b.jpg\r\n";
const std::vector<std::string> kRows = {"400,0,800,600,e:\\scan\\p001.jpg", "400,0,800,600,e:\\scan\\p002.jpg"};
constexpr const char* kNewBook = "400,0,800,600,e:\\scan\\p001.jpg\r\n400,0,800,600,e:\\scan\\p002.jpg\r\n";
// Every command writes E:\books\vol1.folvL: Save because the list came
// from it, the others because the dialog is answered books\vol1.
constexpr const char* kBook = "books/vol1.folvL";

class SaveFaults : public MakerFixture {
protected:
    SaveFaults() {
        Make(&TForm2::Image1Click);
        tree.Folder("books");
        tree.Folder("elsewhere");
    }

    // A modified left-reading book of two rows, and the answers that make
    // the command write it to E:\books\vol1.folvL.
    void Prepare(Command command) {
        form1.Entries.Clear();
        AddRows(kRows);
        form1.Entries.SetModified(true);
        form1.Entries.SetFileName(command == Command::Save ? "E:\\books\\vol1.folvL" : "0");
        asked.clear();
        shown.clear();
        saveAnswers.clear();
        ended = 0;
        answers = {QMessageBox::Yes};
        if (command != Command::Save) saveAnswers.push_back(Host("books/vol1"));
        // The old book is not the list's own file: replacing it is asked
        // about, and the user says Yes.
        const bool replaces = command != Command::Save && std::filesystem::is_regular_file(Host(kBook));
        if (replaces) answers.push_back(QMessageBox::Yes);
        if (command == Command::SaveAs) answers.back() = QMessageBox::No;  // not registered after a save
    }

    void Run(Command command) {
        switch (command) {
            case Command::Save:
                form1.Save1Click();
                break;
            case Command::SaveAs:
                form1.SaveAs1Click();
                break;
            case Command::New:
                form1.New1Click();
                break;
            case Command::Exit:
                form1.Exit1Click();
                break;
            case Command::Close:
                form1.FormClose();
                break;
        }
    }

    // The command stopped at the failed write: the user was told why, and
    // the list is as it was, so that nothing is lost.
    void ExpectToldAndKept(Command command, const std::string& reason = "") {
        ASSERT_FALSE(asked.empty());
        const TMessageRequest& told = asked.back();
        const std::string text = told.text.toStdString();
        EXPECT_TRUE(text.starts_with("保存に失敗しました\n")) << text;
        EXPECT_TRUE(JapaneseApartFrom(text, Host(kBook).string()));
        EXPECT_TRUE(reason.empty() || text.find(reason) != std::string::npos) << text;
        EXPECT_EQ(told.icon, QMessageBox::Critical);
        EXPECT_EQ(Rows(), kRows);
        EXPECT_TRUE(form1.Entries.Modified());
        EXPECT_EQ(form1.Entries.FileName(), command == Command::Save ? "E:\\books\\vol1.folvL" : "0");
        EXPECT_EQ(ended, 0);
        EXPECT_TRUE(shown.empty());  // New did not start over
    }

    // The user tries again elsewhere, with Save As.
    void ExpectSavedElsewhere() {
        asked.clear();
        saveAnswers = {Host("elsewhere/vol1")};
        answers = {QMessageBox::No};
        form1.SaveAs1Click();
        EXPECT_EQ(Contents("elsewhere/vol1.folvL"), kNewBook);
        EXPECT_FALSE(form1.Entries.Modified());
        EXPECT_EQ(form1.Entries.FileName(), "E:\\elsewhere\\vol1.folvL");
        std::filesystem::remove(Host("elsewhere/vol1.folvL"));
    }
};

TEST_F(SaveFaults, ARefusedSaveKeepsTheOldBookAndTheListAndTellsWhy) {
    for (const CommandCase& c : kCommands) {
        for (const Fault& fault : folivo::testing::RefusingFaults()) {
            SCOPED_TRACE(std::string(c.name) + ": " + fault.what);
            tree.File(kBook, kOldBook);
            Prepare(c.command);
            {
                ArmedFaults armed(Host("books"), fault, c.name);
                Run(c.command);
                EXPECT_GT(armed.Injected(), 0);
            }
            ExpectToldAndKept(c.command);
            EXPECT_EQ(Contents(kBook), fault.AfterRename() ? kNewBook : kOldBook);
            EXPECT_EQ(UnfinishedSaves(Host("books")), std::vector<std::string>{});
            ExpectSavedElsewhere();
        }
    }
}

TEST_F(SaveFaults, ANameThatIsAFolderIsRefusedAndTheFolderKept) {
    tree.File("books/vol1.folvL/p001.jpg", "jpeg");
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        Prepare(c.command);
        Run(c.command);
        ExpectToldAndKept(c.command, "同じ名前のフォルダがあります");
        EXPECT_EQ(Contents("books/vol1.folvL/p001.jpg"), "jpeg");
        EXPECT_EQ(UnfinishedSaves(Host("books")), std::vector<std::string>{});
        ExpectSavedElsewhere();
    }
}

// Killed before the rename, the old book is there whole, and after it the
// new one; the next save in the folder goes through and clears what the
// killed one left.
TEST_F(SaveFaults, AKilledSaveLeavesTheOldBookOrTheNewOneAndTheNextSaveSucceeds) {
    for (const CommandCase& c : kCommands) {
        for (const Fault& kill : folivo::testing::KillingFaults()) {
            SCOPED_TRACE(std::string(c.name) + ": " + kill.what);
            tree.File(kBook, kOldBook);
            Prepare(c.command);
            ASSERT_EQ(KilledInChild(
                          Host("books"), kill, [&] { Run(c.command); }, c.name),
                      SIGKILL);
            EXPECT_EQ(Contents(kBook), kill.AfterRename() ? kNewBook : kOldBook);
            EXPECT_EQ(UnfinishedSaves(Host("books")).size(), kill.AfterRename() ? 0u : 1u);

            Run(c.command);
            EXPECT_EQ(Contents(kBook), kNewBook);
            EXPECT_EQ(UnfinishedSaves(Host("books")), std::vector<std::string>{});
        }
    }
}

// A real disk that is full, then read-only, where the machine lets the test
// mount one.
TEST_F(SaveFaults, AFullOrReadOnlyDiskKeepsTheOldBook) {
    SmallFileSystem disk(Host("books"), 64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    tree.File(kBook, kOldBook);
    ASSERT_TRUE(disk.Fill());
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        Prepare(c.command);
        Run(c.command);
        ExpectToldAndKept(c.command, "ディスクの空き容量が足りません");
        EXPECT_EQ(Contents(kBook), kOldBook);
        EXPECT_EQ(UnfinishedSaves(Host("books")), std::vector<std::string>{});
        ExpectSavedElsewhere();
    }
    ASSERT_TRUE(disk.MakeReadOnly());
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(std::string(c.name) + ", read-only");
        Prepare(c.command);
        Run(c.command);
        ExpectToldAndKept(c.command, "読み取り専用のドライブです");
        EXPECT_EQ(Contents(kBook), kOldBook);
        ExpectSavedElsewhere();
    }
}

}  // namespace
}  // namespace zelkit::testing
