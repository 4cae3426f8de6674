// Saving the settings while the disk refuses, fails or the viewer is
// killed: the settings file is as it was or wholly new, never a mix; the
// user is told once, in Japanese; the quit or restart goes on; and the
// settings in memory stay, so that the next save stores them.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>

#include "FaultInjection.h"
#include "FormRun.h"
#include "core/fs/AtomicFile.h"
#include "core/ini/IniFile.h"
#include "core/text/Cp932.h"

namespace folivo::testing {
namespace {

namespace fs = std::filesystem;

// What the file holds before the run: every key set, and a comment.
const std::string kOldSettings = cp932::Literal(
    "; mine\r\n[PAGE_SPEED]\r\n640*480=70\r\n800*600=30\r\n1024*768=40\r\n[FONT]\r\nfsItalic=0\r\nfsBold=100\r\n"
    "font_height=0\r\nFont name=MS ゴシック\r\n");

struct Stored {
    int speed640, speed800, speed1024, italic, weight, height;
    std::string name;
    bool operator==(const Stored&) const = default;
    friend void PrintTo(const Stored& s, std::ostream* out) {
        *out << s.speed640 << "/" << s.speed800 << "/" << s.speed1024 << " italic " << s.italic << " weight "
             << s.weight << " height " << s.height << " " << cp932::ToUtf8ForDisplay(s.name);
    }
};
// The settings once every one is changed (SettingsRun::ChangeEverything).
const Stored kNew = {90, 30, 40, 1, 1000, -20, cp932::Literal("ＭＳ 明朝")};

Stored Read(const fs::path& file) {
    IniFile ini(file);
    return {ini.ReadInteger("PAGE_SPEED", "640*480", 0),  ini.ReadInteger("PAGE_SPEED", "800*600", 0),
            ini.ReadInteger("PAGE_SPEED", "1024*768", 0), ini.ReadInteger("FONT", "fsItalic", 0),
            ini.ReadInteger("FONT", "fsBold", 0),         ini.ReadInteger("FONT", "font_height", 0),
            ini.ReadString("FONT", "Font name", "")};
}

std::string Contents(const fs::path& file) {
    Result<std::string> bytes = ReadFileContents(file);
    return bytes ? *bytes : "(missing)";
}

// The viewer started on a settings file of its own; faults are armed once
// it has read the file, so that they meet the saves alone.
class SettingsRun {
public:
    SettingsRun() {
        // Where the settings go when the program folder refuses new files.
        ::setenv("XDG_CONFIG_HOME", (run.tree.Root() / "config").c_str(), 1);
        WriteOldSettings();
    }
    ~SettingsRun() { ::unsetenv("XDG_CONFIG_HOME"); }

    void WriteOldSettings() { EXPECT_TRUE(ReplaceFileContents(run.SettingsFile(), kOldSettings)); }
    fs::path ConfigFile() const { return run.tree.Root() / "config/folivo/Folivo.ini"; }

    // On the first frame every setting changes, as the reading menu and the
    // bookshelf's font dialog change them; from the second the faults are
    // armed (and harm, if given, done), and at the first frame of 800 x 600
    // they go.
    void ChangeEverything(std::vector<Fault> faults = {}, const std::string& label = "settings",
                          std::function<void()> harm = {}) {
        run.machine.OnPresent([this, faults, label, harm](const Surface& frame, int index) {
            if (index == 0) {
                TViewerSettings& s = TForm1TestAccess::Settings(run.form);
                s.PageSpeed = 90;
                s.FontItalic = 1;
                s.FontWeight = 1000;
                s.FontHeight = -20;
                s.FontName = cp932::Literal("ＭＳ 明朝");
            }
            if (index == 1 && !faults.empty()) armed = std::make_unique<ArmedFaults>(run.programFolder, faults, label);
            if (index == 1 && harm) harm();
            if (frame.Width() == 800 && armed) {
                injected += armed->Injected();
                armed.reset();
            }
        });
    }

    // Faults injected in the run.
    int Injected() const { return injected + (armed ? armed->Injected() : 0); }

    std::vector<HeadlessPlatform::Dialog> Warnings() const {
        std::vector<HeadlessPlatform::Dialog> warnings;
        for (const HeadlessPlatform::Dialog& d : run.machine.Dialogs())
            if (d.icon == MessageIcon::Warning) warnings.push_back(d);
        return warnings;
    }

    void ExpectToldOnce(const std::string& reason = "") const {
        const std::vector<HeadlessPlatform::Dialog> warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(warnings[0].text.starts_with("設定を保存できませんでした。\n")) << warnings[0].text;
        EXPECT_TRUE(JapaneseApartFrom(warnings[0].text, run.SettingsFile().string()));
        EXPECT_TRUE(reason.empty() || warnings[0].text.find(reason) != std::string::npos) << warnings[0].text;
        EXPECT_EQ(warnings[0].caption, "Folivo");
    }

    void ExpectKeptInMemory() const {
        const TViewerSettings& s = run.form.ViewerSettings();
        EXPECT_EQ((Stored{s.Speed640, s.Speed800, s.Speed1024, s.FontItalic, s.FontWeight, s.FontHeight, s.FontName}),
                  kNew);
    }

    FormRun run;
    std::unique_ptr<ArmedFaults> armed;
    int injected = 0;
};

TEST(SettingsFaults, ARefusedSaveAtQuitKeepsTheFileAndTheSettingsAndTheQuitCompletes) {
    for (const Fault& fault : RefusingFaults()) {
        if (std::string(fault.function) == "mkstemp") continue;  // the folder is then not used
        SCOPED_TRACE(fault.what);
        SettingsRun s;
        // The save first tries whether the folder takes a new file, which it
        // closes again: the settings file's own close comes second.
        Fault atSave = fault;
        if (std::string(fault.function) == "close") ++atSave.nth;
        s.ChangeEverything({atSave}, "settings at quit");
        s.run.Escape(3);
        EXPECT_EQ(s.run.Run(), 0);
        EXPECT_GT(s.Injected(), 0);
        s.ExpectToldOnce();
        s.ExpectKeptInMemory();
        if (fault.AfterRename()) {
            EXPECT_EQ(Read(s.run.SettingsFile()), kNew);
        } else {
            EXPECT_EQ(Contents(s.run.SettingsFile()), kOldSettings);
        }
        EXPECT_EQ(UnfinishedSaves(s.run.programFolder), std::vector<std::string>{});
    }
}

// A program folder on read-only media, or one that refuses new files: the
// settings go to the user's config folder and the file there is left as
// it was.
TEST(SettingsFaults, AProgramFolderThatRefusesNewFilesSendsTheSettingsToTheConfigFolder) {
    for (const Fault& fault : RefusingFaults()) {
        if (std::string(fault.function) != "mkstemp") continue;
        SCOPED_TRACE(fault.what);
        SettingsRun s;
        s.ChangeEverything({fault}, "settings at quit");
        s.run.Escape(3);
        EXPECT_EQ(s.run.Run(), 0);
        EXPECT_GT(s.Injected(), 0);
        EXPECT_TRUE(s.Warnings().empty());
        EXPECT_EQ(Contents(s.run.SettingsFile()), kOldSettings);
        EXPECT_EQ(Read(s.ConfigFile()), kNew);
    }
}

// Whichever call of the save fails, or is where the viewer is killed, the
// file holds the old settings or all the new ones.
TEST(SettingsFaults, TheFileIsTheOldOneOrTheNewOneNeverAMix) {
    for (int nth = 1; nth <= 7; ++nth) {
        for (const char* function : {"write", "rename"}) {
            SCOPED_TRACE(std::string(function) + " " + std::to_string(nth));
            {
                SettingsRun s;
                s.ChangeEverything({{"refused", function, nth, EIO}}, "settings, one call refused");
                s.run.Escape(3);
                EXPECT_EQ(s.run.Run(), 0);
                if (s.Injected() > 0) {
                    s.ExpectToldOnce();
                    EXPECT_EQ(Contents(s.run.SettingsFile()), kOldSettings);
                } else {
                    EXPECT_TRUE(s.Warnings().empty());
                    EXPECT_EQ(Read(s.run.SettingsFile()), kNew);
                }
            }
            {
                SettingsRun s;
                s.ChangeEverything();
                s.run.Escape(3);
                const std::optional<int> signal = KilledInChild(
                    s.run.programFolder, {"killed", function, nth, FAULTINJECT_KILL}, [&] { (void)s.run.Run(); },
                    "settings, killed");
                if (signal) {
                    EXPECT_EQ(*signal, SIGKILL);
                    EXPECT_EQ(Contents(s.run.SettingsFile()), kOldSettings);
                } else {
                    EXPECT_EQ(Read(s.run.SettingsFile()), kNew);
                }
            }
        }
    }
}

// The save before a restart of the screen fails; the settings in memory
// are not read back over from the old file, and the quit's save, once the
// disk is well, stores them all.
TEST(SettingsFaults, AfterAFailedSaveAtARestartTheNextSaveStoresWhatWasChanged) {
    SettingsRun s;
    s.ChangeEverything({{"rename error", "rename", 1, EIO, true}}, "settings at restart");
    s.run.Click(300, 182, 2);  // "800 : 600"
    s.run.Escape(8);
    EXPECT_EQ(s.run.Run(), 0);
    EXPECT_GT(s.Injected(), 0);
    s.ExpectToldOnce();
    EXPECT_EQ(s.run.form.CurrentResolution(), TResolution::R800x600);
    s.ExpectKeptInMemory();
    EXPECT_EQ(Read(s.run.SettingsFile()), kNew);
}

// A real disk that is full, then read-only, where the machine lets the test
// mount one.
TEST(SettingsFaults, AFullOrReadOnlyDiskKeepsTheFile) {
    {
        SettingsRun s;
        SmallFileSystem disk(s.run.programFolder, 64 * 1024);
        if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
        s.WriteOldSettings();
        ASSERT_TRUE(disk.Fill());
        s.ChangeEverything();
        s.run.Escape(3);
        EXPECT_EQ(s.run.Run(), 0);
        s.ExpectToldOnce("ディスクの空き容量が足りません");
        s.ExpectKeptInMemory();
        EXPECT_EQ(Contents(s.run.SettingsFile()), kOldSettings);
        EXPECT_EQ(UnfinishedSaves(s.run.programFolder), std::vector<std::string>{});
    }
    {
        SettingsRun s;
        SmallFileSystem disk(s.run.programFolder, 64 * 1024);
        s.WriteOldSettings();
        bool readOnly = false;
        s.ChangeEverything({}, "", [&] { readOnly = disk.MakeReadOnly(); });
        s.run.Escape(3);
        EXPECT_EQ(s.run.Run(), 0);
        ASSERT_TRUE(readOnly);
        EXPECT_TRUE(s.Warnings().empty());
        EXPECT_EQ(Contents(s.run.SettingsFile()), kOldSettings);
        EXPECT_EQ(Read(s.ConfigFile()), kNew);
    }
}

}  // namespace
}  // namespace folivo::testing
