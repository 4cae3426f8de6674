/*
 * Runs the viewer headless against a settings file and checks what a start reads, what a restart
 * or quit writes, and which folder the file goes to. Most tests put the file in place and queue
 * the input first, then call Run, and look at the form, the file and the dialogs once it has
 * returned. The test of kept proportions calls LoadSettings and SaveSettings directly, without a
 * viewer.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/fs/AtomicFile.h"
#include "core/ini/IniFile.h"
#include "core/text/Cp932.h"
#include "FormRun.h"
#include "viewer/settings/Settings.h"

namespace folivo {
namespace {

namespace fs = std::filesystem;
using testing::FormRun;
using Input = HeadlessPlatform::Input;

TEST(Settings, WithoutAFileTheDefaultsRunAndTheFirstQuitWritesThem) {
    FormRun run;
    run.Escape(2);
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(run.form.ViewerSettings().PageSpeed, 50);
    EXPECT_EQ(run.form.ViewerSettings().FontWeight, 100);
    EXPECT_EQ(run.form.ViewerSettings().FontItalic, 0);
    EXPECT_EQ(run.form.ViewerSettings().FontHeight, 0);
    EXPECT_EQ(run.form.ShelfFont().name, "MS ゴシック");
    // The whole file is compared byte for byte, so section order, CRLF line ends and the font
    // name's encoding count too. There is no [PAGES] section, since kept proportions were never
    // switched on.
    EXPECT_EQ(*ReadFileContents(run.SettingsFile()),
              cp932::Literal("[PAGE_SPEED]\r\n640*480=50\r\n800*600=50\r\n1024*768=50\r\n[FONT]\r\nfsItalic=0\r\n"
                             "fsBold=100\r\nfont_height=0\r\nFont name=MS ゴシック\r\n[WINDOW]\r\nLeft=320\r\n"
                             "Top=272\r\nWidth=640\r\nHeight=480\r\nMaximized=0\r\n"));
}

TEST(Settings, ValuesAreTakenAsTheyStandAndWrittenBackNormalised) {
    FormRun run;
    // The file holds values outside the usual: the speed -3 is neither clamped nor replaced by the
    // default 50, while fsItalic=5 is reduced to 1 and written back as 1.
    ASSERT_TRUE(ReplaceFileContents(run.SettingsFile(),
                                    cp932::Literal("; mine\r\n[PAGE_SPEED]\r\n640*480=-3\r\n[FONT]\r\nfsItalic=5\r\n"
                                                   "fsBold=700\r\nfont_height=-16\r\nFont name=ＭＳ Ｐゴシック\r\n")));
    run.Escape(2);
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(run.form.ViewerSettings().PageSpeed, -3);
    EXPECT_EQ(run.form.ViewerSettings().ShelfSpeed, -3);
    EXPECT_EQ(run.form.ViewerSettings().FontItalic, 1);
    EXPECT_EQ(run.form.ViewerSettings().FontWeight, 700);
    IniFile saved(run.SettingsFile());
    // The fallback -1 differs from the expected value, so a key missing from the saved file fails
    // the check instead of passing by chance.
    EXPECT_EQ(saved.ReadInteger("FONT", "fsItalic", -1), 1);
    EXPECT_EQ(saved.ReadInteger("FONT", "fsBold", -1), 700);
    EXPECT_EQ(saved.ReadInteger("FONT", "font_height", 0), -16);
    EXPECT_EQ(saved.ReadString("FONT", "Font name", ""), cp932::Literal("ＭＳ Ｐゴシック"));
    // The comment line survives, so a save changes keys within the existing text and does not
    // write the file afresh.
    EXPECT_TRUE(ReadFileContents(run.SettingsFile())->starts_with("; mine\r\n"));
}

TEST(Settings, ADisplayChangeStoresTheSpeedUnderTheResolutionLeft) {
    FormRun run;
    ASSERT_TRUE(ReplaceFileContents(run.SettingsFile(), "[PAGE_SPEED]\r\n640*480=70\r\n800*600=30\r\n1024*768=40\r\n"));
    int speedAtStart = 0, speedAfterSwitch = 0;
    // The first frame comes after the file is read, so it sees 70, and the change to 90 is made
    // before the switch of resolution.
    run.machine.OnPresent([&](const Surface& frame, int index) {
        if (index == 0) {
            speedAtStart = run.form.ViewerSettings().PageSpeed;
            TForm1TestAccess::Settings(run.form).PageSpeed = 90;  // as the reading menu would change it
        }
        // Set again on each frame 800 wide, so it ends with the last one's speed; it stays 0 if
        // the switch never happens.
        if (frame.Width() == 800) speedAfterSwitch = run.form.ViewerSettings().PageSpeed;
    });
    run.Click(300, 182, 2);  // "800 : 600"
    run.Escape(6);
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(speedAtStart, 70);
    EXPECT_EQ(speedAfterSwitch, 30);
    IniFile saved(run.SettingsFile());
    // The 90 set at 640 x 480 is stored under that key alone. The speed then becomes 30 from the
    // 800*600 key, and the quit's save leaves 30 there.
    EXPECT_EQ(saved.ReadInteger("PAGE_SPEED", "640*480", 0), 90);
    EXPECT_EQ(saved.ReadInteger("PAGE_SPEED", "800*600", 0), 30);
    EXPECT_EQ(saved.ReadInteger("PAGE_SPEED", "1024*768", 0), 40);
}

// Kept proportions are off in a file without them, are written once
// switched on, and stay in the file, off, once switched off again.
TEST(Settings, KeptProportionsAreReadWrittenOnceOnAndKeptWhenOff) {
    testing::TempTree tree;
    const fs::path folder = tree.Folder("program");
    const fs::path file = SettingsFilePath(folder);
    ASSERT_TRUE(ReplaceFileContents(file, "[PAGE_SPEED]\r\n640*480=70\r\n"));
    TViewerSettings settings;
    LoadSettings(settings, folder, TResolution::R640x480);
    EXPECT_FALSE(settings.KeepProportions);
    ASSERT_TRUE(SaveSettings(settings, folder, TResolution::R640x480));
    // The fallback "none" tells a key that is absent from one stored as "0", which ReadInteger
    // with a fallback of 0 could not.
    EXPECT_EQ(IniFile(file).ReadString("PAGES", "KeepProportions", "none"), "none");

    settings.KeepProportions = true;
    ASSERT_TRUE(SaveSettings(settings, folder, TResolution::R640x480));
    // A fresh object for each load, so that a value can only have come from the file or the
    // defaults.
    TViewerSettings reread;
    LoadSettings(reread, folder, TResolution::R640x480);
    EXPECT_TRUE(reread.KeepProportions);

    reread.KeepProportions = false;
    ASSERT_TRUE(SaveSettings(reread, folder, TResolution::R640x480));
    EXPECT_EQ(IniFile(file).ReadString("PAGES", "KeepProportions", "none"), "0");
    TViewerSettings third;
    LoadSettings(third, folder, TResolution::R640x480);
    EXPECT_FALSE(third.KeepProportions);
    // The speed read at the start has come through all three saves unchanged.
    EXPECT_EQ(third.Speed640, 70);
}

// The window's place is kept at a quit and given back at the next start;
// a place that is not whole is passed over.
TEST(Settings, TheWindowsPlaceIsKeptAndGivenBackAtTheNextStart) {
    const WindowPlace moved{40, 30, 1280, 960, true};
    FormRun run;
    run.machine.MoveWindowTo(moved);
    run.Escape(2);
    EXPECT_EQ(run.Run(), 0);
    // This run started without a settings file, so there was no earlier place to give the window.
    EXPECT_TRUE(run.machine.WindowPlacesGiven().empty());
    const Result<std::string> written = ReadFileContents(run.SettingsFile());
    ASSERT_TRUE(written);
    EXPECT_EQ(IniFile(run.SettingsFile()).ReadInteger("WINDOW", "Width", 0), 1280);

    // Each FormRun has a settings file of its own, so the text the first run wrote is carried over
    // by hand to stand for a next start.
    FormRun again;
    ASSERT_TRUE(ReplaceFileContents(again.SettingsFile(), *written));
    again.Escape(2);
    EXPECT_EQ(again.Run(), 0);
    ASSERT_EQ(again.machine.WindowPlacesGiven().size(), 1u);
    EXPECT_EQ(again.machine.WindowPlacesGiven()[0], moved);

    FormRun broken;
    // Width is 0 and Maximized is absent; the usable Left, Top and Height are not applied on their
    // own.
    ASSERT_TRUE(ReplaceFileContents(broken.SettingsFile(), "[WINDOW]\r\nLeft=5\r\nTop=5\r\nWidth=0\r\nHeight=480\r\n"));
    broken.Escape(2);
    EXPECT_EQ(broken.Run(), 0);
    EXPECT_TRUE(broken.machine.WindowPlacesGiven().empty());
}

TEST(Settings, AProgramFolderThatCannotBeWrittenFallsBackToTheConfigFolder) {
    testing::TempTree tree;
    fs::path notAFolder = tree.File("program-file");
    ::setenv("XDG_CONFIG_HOME", (tree.Root() / "config").c_str(), 1);
    // The path lies below something that is not a folder, so no file can be made there.
    // XDG_CONFIG_HOME is set for this call alone, to keep the fallback inside the temporary tree.
    fs::path chosen = SettingsFilePath(notAFolder / "sub");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(chosen, tree.Root() / "config/folivo/Folivo.ini");
    // Nothing in the test makes this folder: choosing the path creates it.
    EXPECT_TRUE(fs::is_directory(tree.Root() / "config/folivo"));
    EXPECT_EQ(SettingsFilePath(tree.Root()), tree.Root() / "Folivo.ini");
}

TEST(Settings, AFailedWriteIsReportedOnceAndTheQuitCompletes) {
    FormRun run;
    // A folder in the settings file's place: every write fails.
    fs::create_directories(run.SettingsFile());
    run.Click(300, 182, 2);  // a restart saves once
    run.Escape(6);           // and the quit again
    EXPECT_EQ(run.Run(), 0);
    int warnings = 0;
    for (const HeadlessPlatform::Dialog& d : run.machine.Dialogs()) warnings += d.icon == MessageIcon::Warning;
    // The saves at the restart and at the quit both fail, yet the user is told once.
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(run.form.CurrentResolution(), TResolution::R800x600);
}

}  // namespace
}  // namespace folivo
