// Files named on Zelkit's command line (as a file manager opens them) are
// taken as one drop once the start menu has been answered: the same rows,
// the same page-mode question and the same messages as a drop of them.

#include "MakerFixture.h"

namespace zelkit::testing {
namespace {

namespace fs = std::filesystem;

class CommandLineFiles : public MakerFixture {
protected:
    struct Outcome {
        std::vector<std::string> rows;
        std::vector<std::string> messages;
        std::vector<QString> pageModeList;
    };

    // What making `kind` and taking the files in gives, by a drop or by
    // the command line.
    Outcome Take(void (TForm2::*kind)(), const std::vector<fs::path>& files, bool fromCommandLine) {
        form1.Entries.Clear();
        form1.Entries.SetModified(false);
        asked.clear();
        pageModeList.clear();
        Make(kind);
        if (fromCommandLine) {
            form1.DropLater(files);
            // Nothing is taken until the start-up that named them has returned.
            EXPECT_TRUE(Rows().empty());
            QCoreApplication::processEvents();
        } else {
            Drop(files);
        }
        Outcome outcome{Rows(), {}, pageModeList};
        for (const TMessageRequest& request : asked) outcome.messages.push_back(request.text.toStdString());
        return outcome;
    }
};

TEST_F(CommandLineFiles, AreTakenAsADropOfThemWouldBe) {
    Picture("scan/p001.jpg", 1200, 900);
    Picture("scan/p002.jpg", 600, 900);
    tree.File("books/vol1.folvL", "0,0,10,10,e:\\scan\\p001.jpg\r\n");
    struct Case {
        const char* name;
        void (TForm2::*kind)();
        std::vector<std::string> files;
        std::size_t rows;
    } cases[] = {
        {"images of a left-reading book", &TForm2::Image1Click, {"scan/p001.jpg", "scan/p002.jpg"}, 2},
        {"a book and what cannot be read", &TForm2::Image2Click, {"books/vol1.folvL", "scan/missing.jpg"}, 1},
        {"books into a group", &TForm2::Image3Click, {"books/vol1.folvL", "scan/p001.jpg"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<fs::path> files;
        for (const std::string& file : c.files) files.push_back(Host(file));
        const Outcome dropped = Take(c.kind, files, false);
        const Outcome named = Take(c.kind, files, true);
        EXPECT_EQ(named.rows.size(), c.rows);
        EXPECT_EQ(named.rows, dropped.rows);
        EXPECT_EQ(named.messages, dropped.messages);
        EXPECT_EQ(named.pageModeList, dropped.pageModeList);
    }
}

TEST_F(CommandLineFiles, NoneNamedTakesNothingAndAsksNothing) {
    Make(&TForm2::Image1Click);
    form1.DropLater({});
    QCoreApplication::processEvents();
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace zelkit::testing
