// LOAD's dialog starts in the folder of the last book opened, and in the
// demo library's on the first run; a book named on the command line is
// opened from the title screen at once, as if chosen with LOAD.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "FakeInstall.h"
#include "FormRun.h"
#include "TestImages.h"
#include "core/fs/WinFiles.h"
#include "core/image/PixelMemory.h"
#include "core/ini/IniFile.h"
#include "viewer/library/GroupLists.h"
#include "viewer/screens/OpenBook.h"

namespace folivo {
namespace {

namespace fs = std::filesystem;
using testing::FormRun;

// Most of these tests script a headless run of the viewer form and then check what it left behind:
// the log of dialogs, the settings file and, for one book, pixels of the frame. Clicks, keys,
// dialog answers and frame callbacks are all queued first, because Run plays the whole session and
// returns only at its end. WriteBook makes a real book inside the run's temporary tree, and
// DialogsOf picks one kind of dialog out of the log. The start folder rule and the two
// InstalledViewer tests call the path functions directly, without a form.
constexpr std::uint32_t kRed = 0xD04040, kBlue = 0x4060D0;
// LOAD on the title screen of the 640 × 480 window.
constexpr int kLoadX = 320 - 40, kLoadY = 240 + 215;

// A right-reading book of two pages, red then blue, under folder; returns
// the book's host path.
fs::path WriteBook(testing::TempTree& tree, const std::string& folder) {
    std::string rows;
    for (auto [name, colour] : {std::pair{"p1.bmp", kRed}, std::pair{"p2.bmp", kBlue}}) {
        // The colour is captured under a new name because C++17 does not let a lambda capture a
        // structured binding directly.
        const fs::path page =
            tree.File(folder + "/" + name, testing::MakeBmp24(320, 480, [c = colour](int, int) { return c; }));
        // A row is left, top, right, bottom and the page's Windows path. HostToWin is dereferenced
        // unchecked, so the tree must lie on a mapped drive.
        rows += "0,0,320,480," + *HostToWin(page) + "\r\n";
    }
    return tree.File(folder + "/book.folvR", rows);
}

// Copies keep the order of the log, so element 0 is the first dialog of that kind.
std::vector<HeadlessPlatform::Dialog> DialogsOf(const FormRun& run, HeadlessPlatform::Dialog::Kind kind) {
    std::vector<HeadlessPlatform::Dialog> found;
    for (const HeadlessPlatform::Dialog& d : run.machine.Dialogs())
        if (d.kind == kind) found.push_back(d);
    return found;
}

TEST(OpenBook, TheDialogStartsInTheLastBooksFolderWhileItIsThereElseInTheDemoLibrary) {
    testing::TempTree tree;
    const fs::path demo = tree.Folder("program/Demo");
    const fs::path books = tree.Folder("books/vol1");
    const std::string booksWindows = *HostToWin(books);
    struct Case {
        std::string lastBookFolder;
        fs::path demoFolder;
        std::string expected;
    } cases[] = {
        {booksWindows, demo, books.string()},
        {"", demo, demo.string()},
        {booksWindows + "\\gone", demo, demo.string()},
        {"Q:\\no drive", demo, demo.string()},
        {"", tree.Root() / "no-demo", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastBookFolder);
        TViewerSettings settings;
        settings.LastBookFolder = c.lastBookFolder;
        // The remembered folder goes in as a Windows path and comes out as a host path, so the
        // expectations are host paths.
        EXPECT_EQ(DialogStartFolder({settings, c.demoFolder}), c.expected);
    }
}

TEST(OpenBook, TheFirstLoadStartsInTheDemoLibraryAndTheBooksFolderIsKeptForTheNext) {
    FormRun first;
    const fs::path demo = first.tree.Folder("program/Demo");
    const fs::path book = WriteBook(first.tree, "shelf/巻1");
    first.machine.AnswerOpenFile(book.string());
    first.Click(kLoadX, kLoadY, 1);
    first.Escape(60);
    EXPECT_EQ(first.Run(), 0);
    // An assertion, since the next line indexes the first dialog.
    ASSERT_EQ(DialogsOf(first, HeadlessPlatform::Dialog::OpenFile).size(), 1u);
    // For an open dialog the log's caption holds the folder it started in.
    EXPECT_EQ(DialogsOf(first, HeadlessPlatform::Dialog::OpenFile)[0].caption, demo.string());
    const std::string kept = IniFile(first.SettingsFile()).ReadString("LOAD", "LastBookFolder", "");
    EXPECT_EQ(kept, *HostToWin(book.parent_path()));

    // The next run reads the same settings and starts where the book was.
    FormRun next;
    // This run has a demo library too, so starting at the book shows that the remembered folder
    // wins over one that exists.
    next.tree.Folder("program/Demo");
    // The copy must come before Run, and copy_file throws if the target already exists. The book
    // stays in the first run's tree, which therefore has to outlive this run.
    fs::copy_file(first.SettingsFile(), next.SettingsFile());
    next.Click(kLoadX, kLoadY, 1);
    next.Escape(10);
    EXPECT_EQ(next.Run(), 0);
    ASSERT_EQ(DialogsOf(next, HeadlessPlatform::Dialog::OpenFile).size(), 1u);
    EXPECT_EQ(DialogsOf(next, HeadlessPlatform::Dialog::OpenFile)[0].caption, book.parent_path().string());
}

TEST(OpenBook, ACancelledDialogOrAFailedLoadKeepsTheFolderThatWasRemembered) {
    FormRun run;
    WriteBook(run.tree, "shelf");
    ASSERT_TRUE(IniFile(run.SettingsFile()).WriteString("LOAD", "LastBookFolder", "Z:\\kept"));
    run.machine.AnswerOpenFile(std::nullopt);
    // Answers are used in the order queued: the first click is cancelled, the second gets this
    // missing file. Its folder does exist, so a failed load that remembered it would replace
    // Z:\kept.
    run.machine.AnswerOpenFile((run.tree.Root() / "shelf/missing.folvR").string());
    run.Click(kLoadX, kLoadY, 1);
    run.Click(kLoadX, kLoadY, 4);
    run.Escape(10);
    EXPECT_EQ(run.Run(), 0);
    // Two dialogs show that the title screen took clicks again after the cancel.
    EXPECT_EQ(DialogsOf(run, HeadlessPlatform::Dialog::OpenFile).size(), 2u);
    EXPECT_EQ(IniFile(run.SettingsFile()).ReadString("LOAD", "LastBookFolder", ""), "Z:\\kept");
}

TEST(OpenBook, MemoryForAVolumesPagesIsMadeReadyWhileTheDialogIsUpAndGoesBackWhenItIsCancelled) {
    if (pixel_memory::kHeapAlone) GTEST_SKIP() << "pixel memory is the heap's alone in this build";
    FormRun run;
    // Two hundred pages of 320 × 480, a volume's at 640 × 480.
    constexpr std::size_t kVolume = std::size_t{200} * 320 * 480 * 4;
    bool ready = false;
    run.machine.WhileOpenFileDialogIsUp([&] {
        // The memory is prepared while this callback waits, so it polls; the limit of 20 seconds
        // turns a preparation that never finishes into a failed expectation instead of a hang.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!ready && std::chrono::steady_clock::now() < end) {
            // The volume comes to 200 × 320 × 480 × 4 = 122,880,000 bytes.
            ready = pixel_memory::PreparedBytes() >= kVolume;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    run.machine.AnswerOpenFile(std::nullopt);
    run.Click(kLoadX, kLoadY, 1);
    run.Escape(10);
    EXPECT_EQ(run.Run(), 0);
    EXPECT_TRUE(ready) << "made ready: " << pixel_memory::PreparedBytes();
    EXPECT_EQ(pixel_memory::PreparedBytes(), 0u);
}

TEST(OpenBook, ABookOnTheCommandLineIsReadFromTheTitleScreenAtOnce) {
    FormRun run;
    const fs::path book = WriteBook(run.tree, "shelf");
    run.form.SetCommandLineBook(book.string());
    // Starting from None makes the later check fail if no frame is ever presented.
    TScreenMode modeAtFirstFrame = TScreenMode::None;
    std::uint32_t left = 0, right = 0;
    run.machine.OnPresent([&](const Surface& frame, int index) {
        if (index == 0) modeAtFirstFrame = run.form.CurrentScreenMode();
        if (run.form.CurrentScreenMode() == TScreenMode::Reading) {
            // Each page is 320 wide, so x = 160 and x = 480 are the middles of the two halves. The
            // mask drops the top byte to compare with the 24-bit colours; later reading frames
            // overwrite earlier ones.
            left = frame.At(160, 240) & 0xFFFFFF;
            right = frame.At(480, 240) & 0xFFFFFF;
        }
    });
    run.Escape(40);
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(modeAtFirstFrame, TScreenMode::Title);
    // The first spread: page 0 on the left, page 1 on the right.
    EXPECT_EQ(left, kRed);
    EXPECT_EQ(right, kBlue);
    EXPECT_TRUE(DialogsOf(run, HeadlessPlatform::Dialog::OpenFile).empty());
    EXPECT_TRUE(DialogsOf(run, HeadlessPlatform::Dialog::Message).empty());
    EXPECT_FALSE(run.form.CommandLineBookPending());
    EXPECT_EQ(IniFile(run.SettingsFile()).ReadString("LOAD", "LastBookFolder", ""), *HostToWin(book.parent_path()));
}

TEST(OpenBook, ACommandLineBookThatCannotBeOpenedIsToldAsTheDialogTellsIt) {
    struct Case {
        const char* name;
        std::string path;
        bool outsideEveryDrive;
    } cases[] = {
        {"missing", "shelf/missing.folvL", false},
        {"no drive holds it", "/no-drive/book.folvL", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormRun run;
        DriveMap map;
        // Only Z: is mapped, to the tree's root, so the path under /no-drive has no Windows name.
        map.Set('Z', run.tree.Root());
        testing::ScopedDriveMap drives(std::move(map));
        const fs::path path = c.outsideEveryDrive ? fs::path(c.path) : run.tree.Root() / c.path;
        const Result<std::string> windows = HostToWin(path);
        // Checks the setup: a missing file still converts, and only the path outside the drives
        // fails.
        ASSERT_EQ(static_cast<bool>(windows), !c.outsideEveryDrive);
        run.form.SetCommandLineBook(path.string());
        int titleFramesAfter = 0;
        run.machine.OnPresent([&](const Surface&, int index) {
            // Frame 0 is left out because the title is shown before the book is tried; later title
            // frames show that the viewer went on after the message.
            if (index > 0 && run.form.CurrentScreenMode() == TScreenMode::Title) ++titleFramesAfter;
        });
        run.Escape(10);
        EXPECT_EQ(run.Run(), 0);
        const std::vector<HeadlessPlatform::Dialog> messages = DialogsOf(run, HeadlessPlatform::Dialog::Message);
        ASSERT_EQ(messages.size(), 1u);
        // A path that converts fails in loading and gets the load message; one that does not gets
        // the conversion's own error text.
        EXPECT_EQ(messages[0].text,
                  windows ? "ロ－ドに失敗! 指定された場所にファイルがありません" : windows.error().message);
        EXPECT_GT(titleFramesAfter, 3);
        // The default "(none)" tells a key never written from one written empty.
        EXPECT_EQ(IniFile(run.SettingsFile()).ReadString("LOAD", "LastBookFolder", "(none)"), "(none)");
    }
}

// An older version's settings file has no section of ours; ours adds one
// only once a book has been opened, and keeps every other key as it was.
TEST(OpenBook, TheRememberedFolderLivesInASectionOfItsOwn) {
    FormRun run;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // run reads it.
    std::ofstream(run.SettingsFile(), std::ios::binary) << "[PAGE_SPEED]\r\n640*480=70\r\n";
    run.Escape(2);
    EXPECT_EQ(run.Run(), 0);
    IniFile saved(run.SettingsFile());
    EXPECT_EQ(saved.ReadString("LOAD", "LastBookFolder", "(none)"), "(none)");
    EXPECT_EQ(saved.ReadInteger("PAGE_SPEED", "640*480", 0), 70);
    EXPECT_EQ(run.form.ViewerSettings().LastBookFolder, "");
}

TEST(InstalledViewer, KeepsItsSettingsInTheConfigFolderEvenWhereItsOwnCanBeWritten) {
    testing::TempTree tree;
    const testing::FakeInstall install = testing::MakeFakeInstall(tree.Root() / "usr");
    ::setenv("XDG_CONFIG_HOME", (tree.Root() / "config").c_str(), 1);
    // Both paths are worked out while XDG_CONFIG_HOME is set, so the portable result shows that
    // the variable does not affect it.
    const fs::path installed = SettingsFilePath(install.bin);
    const fs::path portable = SettingsFilePath(tree.Folder("portable"));
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(installed, tree.Root() / "config/folivo/Folivo.ini");
    EXPECT_EQ(portable, tree.Root() / "portable/Folivo.ini");
}

TEST(InstalledViewer, FindsTheDemoGroupOnItsShelf) {
    testing::TempTree tree;
    DriveMap map;
    map.Set('Z', tree.Root());
    testing::ScopedDriveMap drives(std::move(map));
    const testing::FakeInstall install = testing::MakeFakeInstall(tree.Root() / "usr");
    tree.File("usr/share/folivo/Demo/demo.gpa");
    // A portable copy beside the install looks below its own folder only.
    tree.File("usr/folivo/Demo/portable.gpa");

    TLibrary installed;
    FindGroups(installed, *HostToWin(install.bin));
    // A count of exactly one shows that the portable copy's group next to the install was not
    // picked up.
    ASSERT_EQ(installed.GroupCount, 1);
    EXPECT_EQ(installed.GroupFolders[0], *HostToWin(install.data / "Demo"));
    EXPECT_EQ(installed.GroupNames[0], "demo.gpa");

    TLibrary portable;
    // The search starts from the portable folder with a fresh library, so nothing found for the
    // install carries over.
    FindGroups(portable, *HostToWin(tree.Root() / "usr/folivo"));
    ASSERT_EQ(portable.GroupCount, 1);
    EXPECT_EQ(portable.GroupNames[0], "portable.gpa");
}

}  // namespace
}  // namespace folivo
