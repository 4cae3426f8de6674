// New, Save, Save As, Exit and Close: which rows are written to which
// name, the questions asked, and that a list is never lost to a failed
// write.

#include <unistd.h>

#include "MakerFixture.h"

namespace zelkit::testing {
namespace {

// What New, Exit and Close do for each answer. A confirmed name gets the
// book kind's extension, as in Save As.
struct LeavingCase {
    const char* what;
    QMessageBox::StandardButton answer;
    std::optional<const char*> confirmed;  // below the tree; none cancels
    bool leaves;                           // the list is discarded or the program ends
    const char* written;                   // "" for nothing written
};

const std::vector<LeavingCase> kLeavingCases = {
    {"yes, named", QMessageBox::Yes, "vol1", true, "vol1.folvL"},
    {"yes, named with its extension", QMessageBox::Yes, "vol1.folvL", true, "vol1.folvL"},
    {"yes, cancelled in the dialog", QMessageBox::Yes, std::nullopt, false, ""},
    {"yes, a folder that is not there", QMessageBox::Yes, "missing/vol1", false, ""},
    {"no", QMessageBox::No, std::nullopt, true, ""},
};

class FileCommands : public MakerFixture {
protected:
    // A left-reading book of two dropped spreads below E:\scan\vol1.
    void DropTwoSpreads(void (TForm2::*kind)() = &TForm2::Image1Click) {
        Make(kind);
        Picture("scan/vol1/p001.jpg", 800, 600);
        Picture("scan/vol1/p002.jpg", 800, 600);
        Drop({Host("scan/vol1/p001.jpg"), Host("scan/vol1/p002.jpg")});
        asked.clear();
        events.clear();
    }

    static constexpr const char* kBookBytes =
        "400,0,800,600,e:\\scan\\vol1\\p001.jpg\r\n400,0,800,600,e:\\scan\\vol1\\p002.jpg\r\n";

    // A fresh modified book of two spreads, with the answers of one case
    // ready for the question and the save dialog.
    void PrepareLeaving(const LeavingCase& c);

    std::vector<QString> Texts() const {
        std::vector<QString> texts;
        for (const TMessageRequest& request : asked) texts.push_back(request.text);
        return texts;
    }
};

TEST_F(FileCommands, SaveAsProposesTheFirstImagesFolderAndCompletesTheExtension) {
    struct Case {
        const char* confirmed;  // below the tree
        const char* written;    // below the tree
    };
    const std::vector<Case> cases = {
        {"scan/vol1", "scan/vol1.folvL"}, {"book.folv", "book.folv.folvL"}, {"book.gpa", "book.gpa"},
        {"BOOK.FOLVR", "BOOK.FOLVR"},     {"other.folvL", "other.folvL"},
    };
    DropTwoSpreads();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.confirmed);
        asked.clear();
        proposals.clear();
        form1.Entries.SetModified(true);
        saveAnswers.push_back(Host(c.confirmed));
        answers = {QMessageBox::No};  // not registered in a group
        form1.SaveAs1Click();
        ASSERT_EQ(proposals.size(), 1u);
        // The proposal carries the extension: the bare name is the scan
        // folder itself, which the dialog would open instead of saving.
        EXPECT_EQ(proposals[0], Host("scan/vol1.folvL"));
        EXPECT_EQ(Contents(c.written), kBookBytes);
        EXPECT_EQ(form1.Entries.FileName(), Dropped(c.written));
        EXPECT_FALSE(form1.Entries.Modified());
        EXPECT_EQ(Texts(), (std::vector<QString>{QStringLiteral("今作成したファイルをグル－プに登録しますか？")}));
        EXPECT_EQ(asked[0].title, QStringLiteral("確認"));
        EXPECT_EQ(asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
    }
    EXPECT_EQ(filters.back(), QStringLiteral("Folivoファイル(*.folv *.folvL *.folvR)|*.folv; *.folvL; *.folvR"));
}

// A book of an archive's pictures is proposed beside the archive, under its
// name, rather than as a name inside it or one ending ".cbz.folvL".
TEST_F(FileCommands, SaveAsNamesABookOfAnArchivesPicturesAfterTheArchive) {
    tree.File("comics/vol1.cbz", "the archive");
    Make(&TForm2::Image2Click);
    AddRows({"0,0,8,6,e:\\comics\\vol1.cbz\\scans\\p1.jpg"});
    form1.SaveAs1Click();  // the dialog cancelled
    ASSERT_EQ(proposals.size(), 1u);
    EXPECT_EQ(proposals[0], Host("comics/vol1.folvR"));
}

// Remaking a book from the same folder proposes the earlier book's name:
// Save As asks before replacing it, and No brings the dialog back. The
// question is about the name actually written, its extension completed.
TEST_F(FileCommands, SaveAsAsksBeforeReplacingAnotherFileAndNoReturnsToTheDialog) {
    const char* kEarlier = "earlier book\r\n";
    tree.File("scan/vol1.folvL", kEarlier);
    tree.File("scan/plain", "not a book\r\n");
    DropTwoSpreads();

    // Return on the proposal, then No: the dialog again, on that name;
    // cancelled there, nothing is written.
    saveAnswers = {Host("scan/vol1.folvL")};
    answers = {QMessageBox::No};
    form1.SaveAs1Click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("'E:\\scan\\vol1.folvL' はすでにあります。\n上書きしますか？"));
    EXPECT_EQ(asked[0].title, QStringLiteral("確認"));
    EXPECT_EQ(asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(proposals, (std::vector<std::filesystem::path>{Host("scan/vol1.folvL"), Host("scan/vol1.folvL")}));
    EXPECT_EQ(Contents("scan/vol1.folvL"), kEarlier);
    EXPECT_TRUE(form1.Entries.Modified());
    EXPECT_EQ(form1.Entries.FileName(), "0");

    // The name typed without its extension is asked about as completed; a
    // file of the bare name is not the one written, so it is not asked about.
    asked.clear();
    proposals.clear();
    saveAnswers = {Host("scan/vol1"), Host("scan/plain")};
    answers = {QMessageBox::No, QMessageBox::No};  // not replaced; then not registered
    form1.SaveAs1Click();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[0].text.contains(QStringLiteral("vol1.folvL' はすでにあります")));
    EXPECT_EQ(asked[1].text, QStringLiteral("今作成したファイルをグル－プに登録しますか？"));
    EXPECT_EQ(Contents("scan/vol1.folvL"), kEarlier);
    EXPECT_EQ(Contents("scan/plain"), "not a book\r\n");
    EXPECT_EQ(Contents("scan/plain.folvL"), kBookBytes);

    // Yes replaces it.
    asked.clear();
    form1.Entries.SetModified(true);
    saveAnswers = {Host("scan/vol1.folvL")};
    answers = {QMessageBox::Yes, QMessageBox::No};
    form1.SaveAs1Click();
    EXPECT_EQ(Contents("scan/vol1.folvL"), kBookBytes);
    EXPECT_EQ(form1.Entries.FileName(), "E:\\scan\\vol1.folvL");
    EXPECT_FALSE(form1.Entries.Modified());

    // The list's own file is written again without a question.
    asked.clear();
    form1.Entries.SetModified(true);
    saveAnswers = {Host("scan/vol1.folvL")};
    answers = {QMessageBox::No};
    form1.SaveAs1Click();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("今作成したファイルをグル－プに登録しますか？"));
    EXPECT_FALSE(form1.Entries.Modified());
}

// The save questions of Exit and Close ask the same before replacing a file.
TEST_F(FileCommands, LeavingWithASaveAsksBeforeReplacingAnotherFile) {
    tree.File("kept.folvL", "earlier\r\n");
    DropTwoSpreads();
    saveAnswers = {Host("kept"), std::nullopt};
    answers = {QMessageBox::Yes, QMessageBox::No};  // save; do not replace kept.folvL
    form1.Exit1Click();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[1].text.contains(QStringLiteral("kept.folvL' はすでにあります")));
    EXPECT_EQ(proposals.size(), 2u);
    EXPECT_EQ(Contents("kept.folvL"), "earlier\r\n");

    ended = 0;
    asked.clear();
    saveAnswers = {Host("kept")};
    answers = {QMessageBox::Yes, QMessageBox::Yes};
    form1.show();
    EXPECT_TRUE(form1.close());
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(Contents("kept.folvL"), kBookBytes);
    EXPECT_EQ(ended, 1);
}

// A group is saved among the groups already there: the dialog lists them.
TEST_F(FileCommands, TheSaveDialogListsGroupFilesWhileAGroupIsMade) {
    Make(&TForm2::Image3Click);
    tree.File("books/a.folvL", "");
    Drop({Host("books/a.folvL")});
    form1.SaveAs1Click();  // cancelled
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters[0], QStringLiteral("グル－プファイル(*.gpa)|*.gpa"));
    Make(&TForm2::Image2Click);
    form1.SaveAs1Click();
    EXPECT_EQ(filters[1], QStringLiteral("Folivoファイル(*.folv *.folvL *.folvR)|*.folv; *.folvL; *.folvR"));
}

TEST_F(FileCommands, SaveAsOfAnEmptyListProposesTheMarkOfNoFile) {
    Make(&TForm2::Image2Click);
    form1.SaveAs1Click();  // cancelled
    ASSERT_EQ(proposals.size(), 1u);
    EXPECT_EQ(proposals[0], std::filesystem::path("0"));
    EXPECT_EQ(form1.Entries.FileName(), "0");
}

TEST_F(FileCommands, ACancelledSaveAsChangesNothing) {
    DropTwoSpreads();
    form1.SaveAs1Click();
    EXPECT_EQ(form1.Entries.FileName(), "0");
    EXPECT_TRUE(form1.Entries.Modified());
    EXPECT_TRUE(asked.empty());
}

TEST_F(FileCommands, SaveOpensSaveAsForAListWithoutAFileOrOnlyReordered) {
    DropTwoSpreads(&TForm2::Image2Click);
    saveAnswers.push_back(Host("first"));
    answers = {QMessageBox::No};
    form1.Save1Click();  // the file name is "0": Save As
    EXPECT_EQ(Contents("first.folvR"), kBookBytes);
    // Reordering leaves the flag at 0, so Save does not overwrite.
    Select({1});
    form1.N3Click();
    saveAnswers.push_back(Host("second"));
    answers = {QMessageBox::No};
    form1.Save1Click();
    EXPECT_EQ(events.size(), 4u);
    EXPECT_EQ(Contents("second.folvR"),
              "400,0,800,600,e:\\scan\\vol1\\p002.jpg\r\n400,0,800,600,e:\\scan\\vol1\\p001.jpg\r\n");
    EXPECT_EQ(Contents("first.folvR"), kBookBytes);
}

TEST_F(FileCommands, SaveAsksToOverwriteTheBookTheListCameFrom) {
    Make(&TForm2::Image2Click);
    tree.File("books/Vol1.folvR", "0,0,8,8,e:\\a.jpg\n\n");
    Picture("scan/p001.jpg", 20, 10);
    Drop({Host("books/Vol1.folvR"), Host("scan/p001.jpg")});
    asked.clear();
    answers = {QMessageBox::No};
    form1.Save1Click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("'E:\\books\\Vol1.folvR' に上書きしますか？"));
    EXPECT_EQ(asked[0].title, QStringLiteral("確認"));
    EXPECT_EQ(asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(proposals.empty());  // No does not lead to Save As
    EXPECT_EQ(Contents("books/Vol1.folvR"), "0,0,8,8,e:\\a.jpg\n\n");
    EXPECT_TRUE(form1.Entries.Modified());

    answers = {QMessageBox::Yes};
    form1.Save1Click();
    EXPECT_EQ(Contents("books/Vol1.folvR"), "0,0,8,8,e:\\a.jpg\r\n\r\n10,0,20,10,e:\\scan\\p001.jpg\r\n");
    EXPECT_FALSE(form1.Entries.Modified());
    EXPECT_EQ(form1.Entries.FileName(), "E:\\books\\Vol1.folvR");
}

TEST_F(FileCommands, WhileAGroupIsMadeSaveAsNeverOffersRegistration) {
    Make(&TForm2::Image3Click);
    tree.File("books/a.folvL", "");
    Drop({Host("books/a.folvL")});
    asked.clear();
    saveAnswers.push_back(Host("shelf"));
    form1.SaveAs1Click();
    EXPECT_EQ(Contents("shelf.gpa"), "E:\\books\\a.folvL\r\n");
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(proposals[0], Host("books.gpa"));
}

void FileCommands::PrepareLeaving(const LeavingCase& c) {
    std::filesystem::remove(Host("vol1.folvL"));
    form1.Entries.Clear();
    DropTwoSpreads();
    ended = 0;
    answers = {c.answer};
    if (c.confirmed) saveAnswers.push_back(Host(*c.confirmed));
}

TEST_F(FileCommands, NewAsksAboutAModifiedListAndStartsOver) {
    std::vector<LeavingCase> cases = kLeavingCases;
    cases.push_back({"cancel", QMessageBox::Cancel, std::nullopt, false, ""});
    for (const LeavingCase& c : cases) {
        SCOPED_TRACE(c.what);
        PrepareLeaving(c);
        shown.clear();
        form1.New1Click();
        EXPECT_EQ(asked[0].text, QStringLiteral("内容が変更されています! 保存しますか？"));
        EXPECT_EQ(asked[0].title, QStringLiteral("Zelkit"));
        EXPECT_EQ(asked[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(form1.Entries.Count(), c.leaves ? 0 : 2);
        EXPECT_EQ(form1.Entries.Modified(), !c.leaves);
        EXPECT_EQ(shown, c.leaves ? std::vector<QDialog*>{&form2} : std::vector<QDialog*>{});
        EXPECT_EQ(form1.Image1->isHidden(), c.leaves);
        if (*c.written) {
            EXPECT_EQ(Contents(c.written), kBookBytes);
        }
        EXPECT_FALSE(std::filesystem::exists(Host("vol1.folvL.folv")));
    }
}

TEST_F(FileCommands, NewOnAnUnmodifiedListStartsOverAtOnce) {
    DropTwoSpreads();
    form1.Entries.SetModified(false);
    shown.clear();
    form1.New1Click();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(form1.Entries.Count(), 0);
    EXPECT_EQ(shown, (std::vector<QDialog*>{&form2}));
    EXPECT_EQ(form1.ListBox1->HorizontalExtent(), 9);
}

TEST_F(FileCommands, ExitAsksAboutAModifiedListAndEnds) {
    std::vector<LeavingCase> cases = kLeavingCases;
    cases.push_back({"cancel", QMessageBox::Cancel, std::nullopt, false, ""});
    for (const LeavingCase& c : cases) {
        SCOPED_TRACE(c.what);
        PrepareLeaving(c);
        form1.Exit1Click();
        EXPECT_EQ(asked[0].text, QStringLiteral("内容が変更されています! 保存しますか？"));
        EXPECT_EQ(ended, c.leaves ? 1 : 0);
        EXPECT_EQ(form1.Entries.Count(), 2);
        if (*c.written) {
            EXPECT_EQ(Contents(c.written), kBookBytes);
        }
        if (std::string(c.what).find("not there") != std::string::npos) {
            ASSERT_EQ(asked.size(), 2u);
            EXPECT_TRUE(asked[1].text.startsWith(QStringLiteral("保存に失敗しました"))) << asked[1].text.toStdString();
            EXPECT_TRUE(form1.Entries.Modified());
        }
    }
    ended = 0;
    form1.Entries.SetModified(false);
    asked.clear();
    form1.Exit1Click();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(asked.empty());
}

// A close box pressed by mistake is taken back with Cancel: the window and
// the list stay, modified.
TEST_F(FileCommands, ClosingAsksAboutAModifiedListAndEndsUnlessCancelledOrTheSaveFailed) {
    std::vector<LeavingCase> cases = kLeavingCases;
    cases.push_back({"cancel", QMessageBox::Cancel, std::nullopt, false, ""});
    for (const LeavingCase& c : cases) {
        SCOPED_TRACE(c.what);
        PrepareLeaving(c);
        form1.show();
        EXPECT_EQ(form1.close(), c.leaves);
        EXPECT_EQ(asked[0].text, QStringLiteral("終了します! 保存しますか？"));
        EXPECT_EQ(asked[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(ended, c.leaves ? 1 : 0);
        EXPECT_EQ(form1.isVisible(), !c.leaves);
        if (*c.written) {
            EXPECT_EQ(Contents(c.written), kBookBytes);
        }
        if (!c.leaves) {
            EXPECT_EQ(form1.Entries.Count(), 2);
            EXPECT_TRUE(form1.Entries.Modified());
        }
    }
}

TEST_F(FileCommands, AFailedWriteKeepsTheListAndItsFlagAndOffersNoRegistration) {
    DropTwoSpreads();
    tree.File("locked.folvL", "old\r\n");
    std::filesystem::permissions(Host("locked.folvL"), std::filesystem::perms::owner_read);
    tree.Folder("readonly");
    std::filesystem::permissions(Host("readonly"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::vector<const char*> targets = {"missing/vol1", "locked"};
    // The superuser writes into any folder: only others see this one refuse.
    if (::geteuid() != 0) targets.push_back("readonly/vol1");
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        asked.clear();
        saveAnswers.push_back(Host(target));
        // The locked file is there: replacing it is asked about first.
        const bool there = std::string(target) == "locked";
        if (there) answers = {QMessageBox::Yes};
        form1.SaveAs1Click();
        ASSERT_EQ(asked.size(), there ? 2u : 1u);
        EXPECT_TRUE(asked.back().text.startsWith(QStringLiteral("保存に失敗しました\n")))
            << asked.back().text.toStdString();
        EXPECT_EQ(asked.back().icon, QMessageBox::Critical);
        EXPECT_TRUE(form1.Entries.Modified());
        EXPECT_EQ(form1.Entries.FileName(), "0");
        EXPECT_EQ(form1.Entries.Count(), 2);
    }
    EXPECT_EQ(Contents("locked.folvL"), "old\r\n");
}

TEST_F(FileCommands, ANameOnNoDriveIsRefused) {
    DropTwoSpreads();
    folivo::DriveMap map;
    map.Set('E', tree.Root() / "scan");
    folivo::DriveMap::SetCurrent(map);
    saveAnswers.push_back(Host("outside"));
    form1.SaveAs1Click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].text.startsWith(QStringLiteral("この名前では保存できません。")))
        << asked[0].text.toStdString();
    EXPECT_FALSE(std::filesystem::exists(Host("outside.folvL")));
    EXPECT_TRUE(form1.Entries.Modified());
    EXPECT_EQ(form1.Entries.FileName(), "0");
}

}  // namespace
}  // namespace zelkit::testing
