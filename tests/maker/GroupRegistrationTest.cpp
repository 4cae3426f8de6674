// Registering a book just saved in a group: the groups found on D: and
// below the program folder, the chosen group's lines, and the group
// rewritten whole with the book's path as its last line.

#include "MakerFixture.h"

#include "core/book/LineText.h"
#include "core/book/PageEntry.h"
#include "core/fs/WinFiles.h"

namespace zelkit::testing {
namespace {

class GroupRegistration : public MakerFixture {
protected:
    GroupRegistration() {
        folivo::DriveMap map = DriveEAt(tree.Root());
        map.Set('D', tree.Root() / "d");
        folivo::DriveMap::SetCurrent(map);
        tree.Folder("d");
        tree.Folder("prog");
    }

    // Save As of a left-reading book of one page as e:\book.folvL, answered
    // Yes to registration; the dialog, when shown, is handled by onModal.
    void SaveBookAndRegister() {
        Make(&TForm2::Image1Click);
        Picture("scan/p001.jpg", 20, 10);
        Drop({Host("scan/p001.jpg")});
        asked.clear();
        saveAnswers.push_back(Host("Book"));
        // A book left by an earlier save is replaced, then registered.
        answers = {QMessageBox::Yes};
        if (std::filesystem::exists(Host("Book.folvL"))) answers.push_back(QMessageBox::Yes);
        form1.SaveAs1Click();
    }

    // The dialog shown: its handlers run as they would, the group at row
    // `row` is clicked and the button pressed.
    void RegisterInRow(int row) {
        onModal = [this, row](QDialog& dialog) {
            if (&dialog != &form4) return;
            form4.FormShow();
            form4.ListBox1->setCurrentRow(row);
            form4.ListBox1Click();
            form4.Button1Click();
        };
    }

    std::vector<QString> Items(const QListWidget* list) const {
        std::vector<QString> items;
        for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text());
        return items;
    }
};

TEST_F(GroupRegistration, TheListsAndTheButtonStretchWithTheWidth) {
    EXPECT_EQ(form4.windowTitle(), QStringLiteral("グル－プ登録"));
    EXPECT_EQ(form4.Label1->text(), QStringLiteral("グル－プ"));
    EXPECT_EQ(form4.Label2->text(), QStringLiteral("選択したグル－プの中身"));
    EXPECT_EQ(form4.Button1->text(), QStringLiteral("選択したグル－プに追加！"));
    EXPECT_EQ(form4.Button1->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(form4.ListBox3->isHidden());
    form4.show();
    for (int width : {349, 500}) {
        form4.resize(width, form4.height());
        EXPECT_EQ(form4.ListBox1->geometry(), QRect(0, 24, width, 145));
        EXPECT_EQ(form4.ListBox2->geometry(), QRect(0, 192, width, 145));
        EXPECT_EQ(form4.Button1->geometry(), QRect(96, 352, 161 + width - 349, 25));
    }
    form4.hide();
}

TEST_F(GroupRegistration, ListsTheGroupsOfDsRootAndBelowTheProgramFolder) {
    tree.File("d/all.gpa", "");
    tree.File("prog/here.gpa", "");  // the program folder itself is not searched
    tree.File("prog/shelf/manga.gpa", "e:\\a.folvL\r\n");
    form4.SearchGroups();
    EXPECT_EQ(form4.GroupSearchResult, 1);
    EXPECT_EQ(Items(form4.ListBox1),
              (std::vector<QString>{QStringLiteral("D:\\all.gpa"), QStringLiteral("e:\\prog\\shelf\\manga.gpa")}));
    EXPECT_EQ(form4.StatusBar1->SimpleText(), QStringLiteral("以上のグル－プが見つかりましたどれに登録しますか？"));
    EXPECT_TRUE(asked.empty());
}

TEST_F(GroupRegistration, NoGroupFoundIsReportedAndTheDialogNotShown) {
    SaveBookAndRegister();
    EXPECT_EQ(form4.GroupSearchResult, -1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), &form4), 0);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].text,
              QStringLiteral("サブフォルダを検索しましたがグル－プファイル(*.gpa)が見つかりませんでした。('Д';)\n"
                             "新規作成でグル－プを作りサブフォルダに入れてください！"));
    EXPECT_EQ(asked[1].title, QStringLiteral("グル－プ検索エラ－"));
    EXPECT_EQ(asked[1].icon, QMessageBox::Warning);
}

TEST_F(GroupRegistration, TheChosenGroupsLinesAreShownWhateverTheirLineEnds) {
    tree.File("d/mixed.gpa", "e:\\a.folvL\re:\\b.folvR\ne:\\c.folvL\r\n  e:\\d.folvL");
    form4.SearchGroups();
    form4.FormShow();
    EXPECT_EQ(form4.ListBox1->currentRow(), 0);
    EXPECT_EQ(Items(form4.ListBox2),
              (std::vector<QString>{QStringLiteral("e:\\a.folvL"), QStringLiteral("e:\\b.folvR"),
                                    QStringLiteral("e:\\c.folvL"), QStringLiteral("  e:\\d.folvL")}));
}

// A group marked read-only cannot take the book; the user is told which
// groups those are instead of being told that there is no group.
TEST_F(GroupRegistration, GroupsMarkedReadOnlyAreNamedAndCannotBeChosen) {
    tree.File("d/locked.gpa", "e:\\a.folvL\r\n");
    std::filesystem::permissions(Host("d/locked.gpa"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    form4.SearchGroups();
    EXPECT_EQ(form4.GroupSearchResult, -1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("グル－プ検索エラ－"));
    EXPECT_EQ(asked[0].text, QStringLiteral("グル－プファイル(*.gpa)は見つかりましたが、読み取り専用のため登録できません。\n"
                                            "\nD:\\locked.gpa\n\n読み取り専用を解除してから、もう一度保存して登録してください。"));

    // Beside a group that can take it: listed after it, greyed.
    tree.File("prog/shelf/open.gpa", "");
    asked.clear();
    RegisterInRow(0);
    SaveBookAndRegister();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), &form4), 1);
    EXPECT_EQ(Contents("prog/shelf/open.gpa"), "E:\\Book.folvL\r\n");
    EXPECT_EQ(Contents("d/locked.gpa"), "e:\\a.folvL\r\n");
    form4.SearchGroups();
    ASSERT_EQ(Items(form4.ListBox1), (std::vector<QString>{QStringLiteral("e:\\prog\\shelf\\open.gpa"),
                                                           QStringLiteral("D:\\locked.gpa（読み取り専用）")}));
    EXPECT_FALSE(form4.ListBox1->item(1)->flags() & (Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    // Made current anyway, it shows nothing and takes nothing.
    form4.ListBox1->setCurrentRow(1);
    form4.ListBox1Click();
    form4.Button1Click();
    EXPECT_EQ(Contents("d/locked.gpa"), "e:\\a.folvL\r\n");
}

TEST_F(GroupRegistration, RegisteringRewritesTheGroupWithTheBookLastAndEveryLineEndedByCrLf) {
    struct Case {
        const char* what;
        std::string before;
        std::string after;  // without the book's line
    };
    const std::vector<Case> cases = {
        {"an empty group", "", ""},
        {"a last line without its end", "e:\\a.folvL\r\ne:\\b.folvR", "e:\\a.folvL\r\ne:\\b.folvR\r\n"},
        {"lines ending in LF alone", "e:\\a.folvL\ne:\\b.folvR\n", "e:\\a.folvL\r\ne:\\b.folvR\r\n"},
        {"a blank line and spaces kept", "e:\\a.folvL\r\n\r\n e:\\b.folvR \r\n",
         "e:\\a.folvL\r\n\r\n e:\\b.folvR \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tree.File("d/all.gpa", c.before);
        form1.Entries.Clear();
        RegisterInRow(0);
        SaveBookAndRegister();
        EXPECT_EQ(Contents("d/all.gpa"), c.after + "E:\\Book.folvL\r\n");
        EXPECT_EQ(form4.result(), QDialog::Accepted);
        EXPECT_EQ(form4.ListBox1->count(), 0);
        EXPECT_EQ(form4.ListBox2->count(), 0);
        EXPECT_EQ(form4.ListBox3->count(), 0);
    }
}

TEST_F(GroupRegistration, RegisteringTwiceAddsThePathTwice) {
    tree.File("d/all.gpa", "");
    tree.File("prog/shelf/other.gpa", "e:\\x.folvR\r\n");
    RegisterInRow(1);
    SaveBookAndRegister();
    form1.Entries.SetModified(true);
    SaveBookAndRegister();
    EXPECT_EQ(Contents("prog/shelf/other.gpa"), "e:\\x.folvR\r\nE:\\Book.folvL\r\nE:\\Book.folvL\r\n");
    EXPECT_EQ(Contents("d/all.gpa"), "");
}

TEST_F(GroupRegistration, ClosingTheDialogWritesNothing) {
    tree.File("d/all.gpa", "e:\\a.folvL");
    onModal = [this](QDialog& dialog) {
        if (&dialog == &form4) form4.FormShow();
    };
    SaveBookAndRegister();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), &form4), 1);
    EXPECT_EQ(Contents("d/all.gpa"), "e:\\a.folvL");
}

TEST_F(GroupRegistration, AGroupThatCannotBeWrittenIsReportedAndTheDialogStays) {
    tree.File("d/all.gpa", "e:\\a.folvL\n");
    onModal = [this](QDialog& dialog) {
        if (&dialog != &form4) return;
        form4.FormShow();
        // Made read-only after it was found.
        std::filesystem::permissions(Host("d/all.gpa"), std::filesystem::perms::owner_read);
        form4.Button1Click();
        EXPECT_EQ(form4.result(), QDialog::Rejected);
        EXPECT_EQ(form4.ListBox1->count(), 1);
        std::filesystem::remove(Host("d/all.gpa"));
        form4.Button1Click();  // and then gone: cannot be read
    };
    SaveBookAndRegister();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_TRUE(asked[1].text.startsWith(QStringLiteral("グル－プに登録できませんでした\n")))
        << asked[1].text.toStdString();
    EXPECT_TRUE(asked[2].text.startsWith(QStringLiteral("グル－プファイルを読めません\n")))
        << asked[2].text.toStdString();
    EXPECT_FALSE(form4.result() == QDialog::Accepted);
}

TEST_F(GroupRegistration, APathTheViewerCouldNotReadWholeIsRefused) {
    tree.File("d/all.gpa", "");
    form4.SearchGroups();
    form4.FormShow();
    form1.Entries.SetFileName("e:\\" + std::string(1000, 'x') + ".folvL");
    form4.Button1Click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].text.contains(QStringLiteral("長すぎる")));
    EXPECT_EQ(Contents("d/all.gpa"), "");
}

// The maker's half of the way from a folder of scans to the shelf: the
// group lists the book's Windows path, and the book's spreads split.
TEST_F(GroupRegistration, AFolderOfScansBecomesABookInAGroup) {
    tree.File("prog/shelf/manga.gpa", "");
    for (const char* name : {"p1.jpg", "p2.jpg", "p10.jpg"}) Picture(std::string("Vol 1/") + name, 1200, 900);
    Make(&TForm2::Image1Click);
    pageModeAnswer = 2;
    Drop({Host("Vol 1")});
    RegisterInRow(0);
    saveAnswers.push_back(Host("Vol 1"));
    answers = {QMessageBox::Yes};
    form1.SaveAs1Click();
    // The proposal keeps the rows' lower case, as on Windows, with the extension.
    EXPECT_EQ(proposals.back(), Host("vol 1.folvL"));
    EXPECT_EQ(Contents("prog/shelf/manga.gpa"), "E:\\Vol 1.folvL\r\n");

    folivo::Result<std::ifstream> book = folivo::OpenWinFile("e:\\Vol 1.folvL");
    ASSERT_TRUE(book);
    std::vector<std::string> pages;
    while (std::optional<std::string> piece = folivo::ReadLinePiece(book.value(), folivo::kBookLineCapacity)) {
        folivo::Result<folivo::TPageEntry> entry = folivo::ParseEntryLine(folivo::TrimLine(*piece));
        ASSERT_TRUE(entry);
        EXPECT_TRUE(folivo::WinFileExists(entry->Path));
        EXPECT_TRUE(folivo::SplitEntry(*entry, folivo::TFileKind::fkBookLeft).IsSpread());
        pages.push_back(entry->Path);
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"e:\\vol 1\\p1.jpg", "e:\\vol 1\\p2.jpg", "e:\\vol 1\\p10.jpg"}));
}

}  // namespace
}  // namespace zelkit::testing
