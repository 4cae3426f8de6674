#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TempTree.h"
#include "TestImages.h"
#include "core/book/PageEntry.h"
#include "core/book/WriteRows.h"
#include "core/fs/AtomicFile.h"
#include "viewer/form/Form1.h"
#include "Form1TestAccess.h"
#include "viewer/platform/headless/HeadlessPlatform.h"
#include "viewer/screens/OpenBook.h"

namespace folivo {
namespace {

namespace fs = std::filesystem;
using Input = HeadlessPlatform::Input;
using testing::MakeBmp24;
using testing::ScopedDriveMap;
using testing::TempTree;

// Drive D: on a temporary folder holding the books, their pages and the
// program folder, which keeps the settings and the places between runs.
class Shelfful {
public:
    Shelfful() : program(tree.Folder("program")) {
        DriveMap map;
        map.Set('D', tree.Root());
        drives.emplace(std::move(map));
    }

    // A right-reading book of `pages` pages, each its own picture; returns
    // the book's host path.
    fs::path Book(const std::string& name, int pages) {
        std::vector<std::string> rows;
        for (int i = 0; i < pages; ++i) {
            const std::string picture = name + "-p" + std::to_string(i) + ".bmp";
            tree.File("pages/" + picture, MakeBmp24(32, 48, [i](int, int) { return 0x102030u * (i + 1); }));
            rows.push_back(FormatEntryLine({0, 0, 32, 48, "d:\\pages\\" + picture}));
        }
        EXPECT_TRUE(WriteRows("d:\\" + name, rows));
        return tree.Root() / name;
    }

    TempTree tree;
    std::optional<ScopedDriveMap> drives;
    fs::path program;
};

// One run of the whole viewer. Actions run on frames of the reading screen
// at rest (counted from 0 over the run); input they schedule reaches the
// next pass.
class Session {
public:
    explicit Session(const fs::path& program) : form(machine, program) {
        machine.SetPresentLimit(20000);
        TForm1TestAccess::Settings(form).PageSpeed = 1000;
    }

    void OnReadingFrame(int n, std::function<void()> action) { actions_[n].push_back(std::move(action)); }
    void AtReadingFrame(int n, Input input) {
        OnReadingFrame(n, [this, input] { Now(input); });
    }
    void Now(const Input& input) { machine.AtFrame(present_ + 1, input); }
    void Later(int frames, const Input& input) { machine.AtFrame(present_ + frames, input); }

    std::optional<int> Run() {
        machine.OnPresent([this](const Surface&, int index) {
            present_ = index;
            if (onEveryFrame) onEveryFrame();
            const TReadingState& r = form.Reading();
            if (form.CurrentScreenMode() != TScreenMode::Reading || !r.Reading || r.TurnDirection != TTurnDirection::None)
                return;
            const int n = readingFrames_++;
            if (n == 0) firstLeftPage = r.LeftPage;
            for (auto& action : actions_[n]) action();
        });
        try {
            form.FormCreate();
        } catch (const ProcessEnded& end) {
            return end.status;
        }
        return std::nullopt;
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const HeadlessPlatform::Dialog& d : machine.Dialogs())
            if (d.kind == HeadlessPlatform::Dialog::Message) texts.push_back(d.text);
        return texts;
    }

    HeadlessPlatform machine;
    TForm1 form;
    int firstLeftPage = -1;
    std::function<void()> onEveryFrame;

private:
    std::map<int, std::vector<std::function<void()>>> actions_;
    int present_ = 0;
    int readingFrames_ = 0;
};

// Reads the book from the command line, goes to its last spread and quits
// with Escape: the place is taken on the way out. `after` looks at the run.
int ReadToTheEndAndQuit(const Shelfful& shelf, const fs::path& book,
                        const std::function<void(const Session&)>& after = {}) {
    Session s(shelf.program);
    s.form.SetCommandLineBook(book.string());
    s.AtReadingFrame(2, Input::Press(Key::End));
    s.AtReadingFrame(3, Input::Release(Key::End));
    s.AtReadingFrame(6, Input::Press(Key::Escape));
    EXPECT_EQ(s.Run(), 0);
    if (after) after(s);
    return s.form.Reading().LeftPage;
}

// Opens the book and quits at once; returns the spread it opened at.
int OpenedAt(const Shelfful& shelf, const fs::path& book) {
    Session s(shelf.program);
    s.form.SetCommandLineBook(book.string());
    s.AtReadingFrame(2, Input::Press(Key::Escape));
    EXPECT_EQ(s.Run(), 0);
    EXPECT_TRUE(s.Messages().empty());
    return s.firstLeftPage;
}

TEST(ReadingPlacesKept, ABookOpensWhereItWasLeftUntilItsFileOrItsPagesChange) {
    struct Case {
        const char* what;
        std::function<void(Shelfful&, const fs::path& book)> change;
        int openedAt;
    } cases[] = {
        {"nothing changed", [](Shelfful&, const fs::path&) {}, 10},
        {"the book file rewritten as it was",
         [](Shelfful&, const fs::path& book) {
             const std::string bytes = *ReadFileContents(book);
             ASSERT_TRUE(ReplaceFileContents(book, bytes));
             fs::last_write_time(book, fs::last_write_time(book) + std::chrono::seconds(2));
         },
         0},
        {"a page image gone",
         [](Shelfful& shelf, const fs::path&) { fs::remove(shelf.tree.Root() / "pages" / "vol.folvR-p3.bmp"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shelfful shelf;
        const fs::path book = shelf.Book("vol.folvR", 12);
        ASSERT_EQ(ReadToTheEndAndQuit(shelf, book), 10);
        ASSERT_EQ(OpenedAt(shelf, book), 10) << "the place is kept across a restart";
        c.change(shelf, book);
        Session s(shelf.program);
        s.form.SetCommandLineBook(book.string());
        s.AtReadingFrame(2, Input::Press(Key::Escape));
        EXPECT_EQ(s.Run(), 0);
        EXPECT_EQ(s.firstLeftPage, c.openedAt);
    }
}

TEST(ReadingPlacesKept, LeavingThroughTheMenuKeepsThePlaceOfEachBook) {
    Shelfful shelf;
    const fs::path a = shelf.Book("a.folvR", 12), b = shelf.Book("b.folvR", 12);
    Session s(shelf.program);
    s.form.SetCommandLineBook(a.string());
    // Two turns forward, then the reading menu opened at (100, 80) and its
    // third row, "タイトル"; back on the title, b is dropped and read.
    s.AtReadingFrame(1, Input::Press(Key::PageDown));
    s.AtReadingFrame(3, Input::Release(Key::PageDown));
    s.OnReadingFrame(6, [&] {
        s.Now(Input::Move(100, 80));
        s.Now(Input::Down(MouseButton::Right, 100, 80));
        s.Later(2, Input::Up(MouseButton::Right, 100, 80));
    });
    int menuFrames = 0;
    bool dropped = false, quit = false;
    s.onEveryFrame = [&] {
        const TForm1& f = s.form;
        if (f.CurrentScreenMode() == TScreenMode::Reading && !f.Reading().Reading && ++menuFrames == 4) {
            s.Now(Input::Move(202, 197));
            s.Now(Input::Down(MouseButton::Left, 202, 197));
            s.Later(2, Input::Up(MouseButton::Left, 202, 197));
        }
        if (menuFrames > 0 && !dropped && f.CurrentScreenMode() == TScreenMode::Title) {
            dropped = true;
            s.Later(3, Input::DropFiles({b.string()}));
        }
        if (!quit && f.CurrentScreenMode() == TScreenMode::Reading && f.CurrentBook().Path == "D:\\b.folvR") {
            quit = true;
            s.Now(Input::Press(Key::Escape));
        }
    };
    EXPECT_EQ(s.Run(), 0);
    const ReadingPlace* placeOfA = s.form.Places().Find("D:\\a.folvR");
    ASSERT_NE(placeOfA, nullptr);
    EXPECT_EQ(placeOfA->spread, 4);
    ASSERT_FALSE(s.form.Places().Places().empty());
    EXPECT_EQ(s.form.Places().Places().front().book, "D:\\b.folvR");
    EXPECT_EQ(OpenedAt(shelf, a), 4);
}

// Another program's file where the places are kept is neither read nor
// written over, and nothing is said: the places of the run stay in memory.
TEST(ReadingPlacesKept, AForeignPlacesFileIsLeftAsItIs) {
    Shelfful shelf;
    const fs::path book = shelf.Book("vol.folvR", 12);
    const std::string foreign = "[Folivo]\r\nthese are my notes\r\n";
    const fs::path file = shelf.tree.File("program/Folivo.places", foreign);
    EXPECT_EQ(ReadToTheEndAndQuit(shelf, book,
                                  [&](const Session& s) {
                                      EXPECT_TRUE(s.Messages().empty());
                                      EXPECT_EQ(*ReadFileContents(file), foreign);
                                      EXPECT_EQ(s.form.Places().PlaceOf("D:\\vol.folvR", s.form.CurrentBook().Print), 10);
                                  }),
              10);
    EXPECT_EQ(OpenedAt(shelf, book), 0);
}

// Nothing is written for a run that read no book, nor for one that left
// each book where it was: the settings folder sees only the writes it
// needs.
TEST(ReadingPlacesKept, NothingIsWrittenUnlessAPlaceChanged) {
    Shelfful shelf;
    const fs::path book = shelf.Book("vol.folvR", 12);
    const fs::path file = shelf.program / "Folivo.places";
    {
        Session s(shelf.program);
        s.machine.AtFrame(3, Input::Press(Key::Escape));
        EXPECT_EQ(s.Run(), 0);
    }
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(ReadToTheEndAndQuit(shelf, book), 10);
    const auto written = fs::last_write_time(file);
    fs::last_write_time(file, written - std::chrono::hours(1));
    EXPECT_EQ(OpenedAt(shelf, book), 10);
    EXPECT_EQ(fs::last_write_time(file), written - std::chrono::hours(1));
}

TEST(Drops, ABookDroppedOnTheTitleOrWhileReadingIsRead) {
    Shelfful shelf;
    const fs::path a = shelf.Book("a.folvR", 6), b = shelf.Book("B.FOLVL", 4);
    Session s(shelf.program);
    s.machine.AtFrame(3, Input::DropFiles({a.string()}));
    std::vector<std::string> read;
    int firstOfB = -1;
    s.AtReadingFrame(1, Input::Press(Key::End));
    s.AtReadingFrame(2, Input::Release(Key::End));
    s.OnReadingFrame(4, [&] {
        read.push_back(s.form.CurrentBook().Path);
        s.Now(Input::DropFiles({(shelf.tree.Root() / "notes.txt").string(), b.string()}));
    });
    s.OnReadingFrame(6, [&] {
        read.push_back(s.form.CurrentBook().Path);
        firstOfB = s.form.Reading().LeftPage;
        s.Now(Input::Press(Key::Escape));
    });
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(read, (std::vector<std::string>{"D:\\a.folvR", "D:\\B.FOLVL"}));
    EXPECT_EQ(firstOfB, 0);
    EXPECT_TRUE(s.form.CurrentBook().IsLeftReading());
    // a was left as the menu leaves a book: at its place, pages let go.
    ASSERT_NE(s.form.Places().Find("D:\\a.folvR"), nullptr);
    EXPECT_EQ(s.form.Places().Find("D:\\a.folvR")->spread, 4);
    EXPECT_TRUE(s.Messages().empty());
}

TEST(Drops, AnythingButABookOrAGroupIsRefusedWithTheMessageAndChangesNothing) {
    Shelfful shelf;
    const fs::path a = shelf.Book("a.folvR", 6);
    const fs::path picture = shelf.tree.File("pages/photo.jpg", "not a book");
    Session s(shelf.program);
    s.machine.AtFrame(2, Input::DropFiles({picture.string()}));
    s.machine.AtFrame(5, Input::DropFiles({a.string()}));
    s.AtReadingFrame(1, Input::Press(Key::PageDown));
    int readingFrames = 0;
    s.AtReadingFrame(2, Input::Release(Key::PageDown));
    s.AtReadingFrame(4, Input::DropFiles({(shelf.tree.Root() / "folder.folvX").string()}));
    s.OnReadingFrame(8, [&] {
        readingFrames = 8;
        s.Now(Input::Press(Key::Escape));
    });
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(readingFrames, 8) << "still reading after the refusal";
    EXPECT_EQ(s.form.Reading().LeftPage, 2);
    const std::vector<std::string> messages = s.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "photo.jpg\n" + kWrongFileMessage);
    EXPECT_EQ(messages[1], "folder.folvX\n" + kWrongFileMessage);
}

// A dropped group opens the bookshelf at it, even one the search does not
// find (it is listed for the visit).
TEST(Drops, AGroupDroppedOnTheTitleOpensTheShelfAtIt) {
    Shelfful shelf;
    const fs::path a = shelf.Book("a.folvR", 2), b = shelf.Book("b.folvR", 2);
    shelf.tree.File("first.gpa", "d:\\a.folvR\r\n");
    const fs::path group = shelf.tree.File("elsewhere/second.gpa", "d:\\a.folvR\r\nd:\\b.folvR\r\n");
    Session s(shelf.program);
    s.machine.AtFrame(2, Input::DropFiles({group.string()}));
    std::string selected;
    int books = -1;
    bool closed = false;
    s.onEveryFrame = [&] {
        const TBookshelfState& st = s.form.ShelfState();
        if (closed || st.ShelfPhase != TShelfPhase::ListsOpen) return;
        closed = true;
        const int position = st.SelectedGroupRow + st.GroupScroll;
        selected = s.form.ShelfLibrary().GroupFolders[static_cast<std::size_t>(position)] + "\\" +
                   s.form.ShelfLibrary().GroupNames[static_cast<std::size_t>(position)];
        books = s.form.ShelfLibrary().BookCount;
        s.Now(Input::Press(Key::Escape));
    };
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(selected, "D:\\elsewhere\\second.gpa");
    EXPECT_EQ(books, 2);
}

TEST(DisplaySwitchKey, F11GoesBetweenTheWindowAndTheFullScreenSizeLastUsed) {
    Shelfful shelf;
    std::vector<std::optional<DisplayMode>> shown;
    {
        // Never full screen yet: the largest size.
        Session s(shelf.program);
        s.machine.AtFrame(2, Input::Press(Key::F11));
        s.machine.AtFrame(5, Input::Press(Key::F11));
        s.onEveryFrame = [&] {
            if (shown.empty() || shown.back() != s.machine.Display()) shown.push_back(s.machine.Display());
        };
        // Then "800 : 600" on the title, and F11 back to the window.
        s.machine.AtFrame(8, Input::Move(300, 180));
        s.machine.AtFrame(8, Input::Down(MouseButton::Left, 300, 180));
        s.machine.AtFrame(9, Input::Up(MouseButton::Left, 300, 180));
        s.machine.AtFrame(12, Input::Press(Key::F11));
        s.machine.AtFrame(15, Input::Press(Key::Escape));
        EXPECT_EQ(s.Run(), 0);
    }
    const std::vector<std::optional<DisplayMode>> expected{
        DisplayMode{false, 640, 480}, DisplayMode{true, 1024, 768}, DisplayMode{false, 640, 480},
        DisplayMode{true, 800, 600}, DisplayMode{false, 640, 480}};
    EXPECT_EQ(shown, expected);
    // The next run remembers 800 × 600.
    Session s(shelf.program);
    std::optional<DisplayMode> afterF11;
    s.machine.AtFrame(2, Input::Press(Key::F11));
    s.onEveryFrame = [&] {
        if (!afterF11 && s.machine.Display() && s.machine.Display()->fullScreen) {
            afterF11 = s.machine.Display();
            s.Now(Input::Press(Key::Escape));
        }
    };
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(afterF11, (DisplayMode{true, 800, 600}));
}

// The pages were made for the window: the book is opened again at the
// full-screen size, at the spread it was at.
TEST(DisplaySwitchKey, F11WhileReadingOpensTheBookAgainAtTheNewSizeAndTheSameSpread) {
    Shelfful shelf;
    const fs::path book = shelf.Book("vol.folvR", 12);
    Session s(shelf.program);
    s.form.SetCommandLineBook(book.string());
    s.AtReadingFrame(1, Input::Press(Key::PageDown));
    s.AtReadingFrame(2, Input::Release(Key::PageDown));
    s.AtReadingFrame(4, Input::Press(Key::F11));
    s.AtReadingFrame(5, Input::Release(Key::F11));
    int leftPage = -1;
    int width = 0;
    s.onEveryFrame = [&] {
        if (leftPage >= 0 || s.form.DisplayWidth() != 1024 || s.form.CurrentScreenMode() != TScreenMode::Reading ||
            !s.form.Reading().Reading)
            return;
        leftPage = s.form.Reading().LeftPage;
        width = s.form.DisplayWidth();
        s.Now(Input::Press(Key::Escape));
    };
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(leftPage, 2);
    EXPECT_TRUE(s.Messages().empty());
}

// F11 acts at once on every screen, not once the screen is left: the
// index, the reading menu and the bookshelf give way to the full screen.
TEST(DisplaySwitchKey, F11OnTheIndexTheMenuAndTheShelfSwitchesAtOnce) {
    struct Case {
        const char* what;
        bool reading;                 // opened over a book, or on the title screen
        std::vector<Input> opening;   // what opens the screen, a frame apart
    } cases[] = {
        {"thumbnail index", true, {Input::Press(Key::Space), Input::Release(Key::Space)}},
        {"reading menu",
         true,
         {Input::Down(MouseButton::Right, 100, 100), Input::Up(MouseButton::Right, 100, 100)}},
        {"bookshelf", false, {Input::Down(MouseButton::Right, 100, 100), Input::Up(MouseButton::Right, 100, 100)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shelfful shelf;
        const fs::path book = shelf.Book("vol.folvR", 12);
        Session s(shelf.program);
        const auto open = [&] {
            for (std::size_t k = 0; k < c.opening.size(); ++k) s.Later(static_cast<int>(k) + 1, c.opening[k]);
            s.Later(60, Input::Press(Key::F11));
            s.Later(61, Input::Release(Key::F11));
            // Without the switch, Escape ends the run from the screen still up.
            s.Later(600, Input::Press(Key::Escape));
        };
        if (c.reading) {
            s.form.SetCommandLineBook(book.string());
            s.OnReadingFrame(2, open);
        } else {
            for (std::size_t k = 0; k < c.opening.size(); ++k) s.machine.AtFrame(3 + static_cast<int>(k), c.opening[k]);
            s.machine.AtFrame(80, Input::Press(Key::F11));
            s.machine.AtFrame(81, Input::Release(Key::F11));
            s.machine.AtFrame(700, Input::Press(Key::Escape));
        }
        bool fullScreen = false;
        s.onEveryFrame = [&] {
            if (!fullScreen && s.machine.Display() && s.machine.Display()->fullScreen) {
                fullScreen = true;
                s.Now(Input::Press(Key::Escape));
            }
        };
        EXPECT_EQ(s.Run(), 0);
        EXPECT_TRUE(fullScreen) << "F11 waited for the screen to be left";
    }
}

}  // namespace
}  // namespace folivo
