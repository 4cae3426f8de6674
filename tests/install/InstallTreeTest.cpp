// `cmake --install` into a prefix of the test's own: the programs, their
// plug-ins, the demo library written for its installed place, the desktop
// entries, the file types and the icons, checked as the desktop's own tools
// read them.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <QImage>

#include "Commands.h"
#include "TempTree.h"
#include "core/fs/ProgramFolder.h"
#include "core/fs/WinFiles.h"
#include "core/text/Cp932.h"

namespace install_tests {
namespace {

namespace fs = std::filesystem;
using folivo::testing::TempTree;

// The bytes are kept as they are, with no decoding. A file that cannot be opened gives an empty
// string, so the checks on its contents fail instead.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Files with Windows line ends leave a carriage return that getline does not remove. Lines
        // empty after that are dropped: "a\r\n\r\nb" gives a and b.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// The path at the end of an entry line ("left,top,right,bottom,path").
std::string EntryPath(const std::string& line) {
    // Ends at the fourth comma: in "0,0,10,10,d:\p001.jpg" that is index 9, and the path starts at
    // 10. Later commas belong to the path. A line with fewer than four gives an empty path.
    std::size_t at = 0;
    for (int comma = 0; comma < 4 && at != std::string::npos; ++comma) at = line.find(',', at + 1);
    return at == std::string::npos ? std::string() : line.substr(at + 1);
}

class InstallTree : public ::testing::Test {
protected:
    // Installs once for the whole suite, and the tests share the resulting tree. The outcome is
    // only stored here; SetUp turns it into a failure for each test.
    static void SetUpTestSuite() {
        tree_ = new TempTree;
        prefix_ = tree_->Root() / "prefix";
        const CommandResult installed =
            RunCommand({INSTALL_TESTS_CMAKE, "--install", INSTALL_TESTS_BUILD_DIR, "--prefix", prefix_.string()});
        installOutput_ = new std::string(installed.output);
        installed_ = installed.status == 0;
    }
    static void TearDownTestSuite() {
        delete tree_;
        delete installOutput_;
    }
    // A fatal failure in SetUp keeps the test body from running on a tree that is not there, and
    // shows what cmake printed.
    void SetUp() override { ASSERT_TRUE(installed_) << *installOutput_; }

    static fs::path Bin() { return prefix_ / folivo::InstallLayout().BinName; }
    static fs::path Share() { return prefix_ / "share"; }
    // Paths compare by their text, so any ".." steps from the layout are folded before they are
    // compared with what the programs work out.
    static fs::path Data() { return (Bin() / folivo::InstallLayout().DataFromBin).lexically_normal(); }
    static fs::path PlugIns() { return (Bin() / folivo::InstallLayout().PlugInsFromBin).lexically_normal(); }

    // An environment that knows nothing but the prefix's data folder.
    std::vector<std::string> DesktopEnvironment() const {
        // PATH is passed on so that the tools themselves are found. The home, data and config
        // folders lie inside the test's tree, which keeps the file associations of the user
        // running the test out of the results.
        return {"PATH=" + std::string(std::getenv("PATH")), "HOME=" + (tree_->Root() / "home").string(),
                "XDG_DATA_HOME=" + (tree_->Root() / "home/data").string(),
                "XDG_CONFIG_HOME=" + (tree_->Root() / "home/config").string(), "XDG_DATA_DIRS=" + Share().string(),
                // Names are UTF-8 on this machine; the desktop's tools read the locale.
                "LANG=C.UTF-8"};
    }

    // Static because the suite's set-up runs before any fixture object exists.
    static inline TempTree* tree_ = nullptr;
    static inline fs::path prefix_;
    static inline std::string* installOutput_ = nullptr;
    static inline bool installed_ = false;
};

TEST_F(InstallTree, ProgramsAndPlugInsLieWhereTheInstalledProgramsLookForThem) {
    for (const char* program : {"Folivo", "Zelkit"}) {
        const fs::perms perms = fs::status(Bin() / program).permissions();
        EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none) << program;
    }
    for (const char* plugIn : {"folivo_png.spi", "folivo_gif.spi", "folivo_jpeg.spi", "folivo_webp.spi", "folivo_avif.spi",
                               "folivo_jxl.spi", "folivo_heif.spi"})
        EXPECT_TRUE(fs::is_regular_file(PlugIns() / plugIn)) << plugIn;
    // What the installed programs work out from their own folder.
    const std::optional<folivo::TInstalledFolders> found = folivo::InstalledFolders(Bin());
    // Fatal, as the value is read right below.
    ASSERT_TRUE(found);
    // The programs' own lookup, started from the bin folder, must arrive at the same places as the
    // fixture's reading of the layout.
    EXPECT_EQ(found->PlugIns, PlugIns());
    EXPECT_EQ(found->Data, Data());
    EXPECT_EQ(folivo::DemoLibraryFolder(Bin()), Data() / "Demo");
}

// The demo library's files name each other by Windows paths on drive Z:,
// the whole file system by default: the installed place, not the build's.
TEST_F(InstallTree, TheDemoLibraryNamesItsInstalledFiles) {
    const fs::path group = Data() / "Demo" / "見本.gpa";
    ASSERT_TRUE(fs::is_regular_file(group));
    folivo::DriveMap map;
    map.Set('Z', fs::path("/"));
    // Needs its name: an unnamed object would be destroyed at the end of this line, before the
    // paths below are translated.
    const folivo::testing::ScopedDriveMap drives(map);
    const std::vector<std::string> books = Lines(ReadFile(group));
    // Fatal, so the loop does not run on a group that was read wrongly or came out empty.
    ASSERT_EQ(books.size(), 2u);
    int pages = 0;
    for (const std::string& book : books) {
        // Converted for the failure message only; the lookup below gets the bytes as they stand in
        // the file.
        SCOPED_TRACE(folivo::cp932::ToUtf8ForDisplay(book));
        const folivo::Result<fs::path> bookFile = folivo::WinToHost(book);
        ASSERT_TRUE(bookFile);
        EXPECT_EQ(bookFile->parent_path(), Data() / "Demo");
        ASSERT_TRUE(fs::is_regular_file(*bookFile));
        // Follows the chain a reader would: the group names the books, each book names its images,
        // and each image must exist below the installed demo folder.
        for (const std::string& entry : Lines(ReadFile(*bookFile))) {
            const folivo::Result<fs::path> image = folivo::WinToHost(EntryPath(entry));
            ASSERT_TRUE(image) << entry;
            EXPECT_TRUE(image->string().starts_with((Data() / "Demo").string()));
            EXPECT_TRUE(fs::is_regular_file(*image));
            ++pages;
        }
    }
    // Books without entries would pass the loops above without checking a single image.
    EXPECT_GT(pages, 0);
}

TEST_F(InstallTree, DesktopEntriesValidateAndNameTheProgramsInJapaneseAndEnglish) {
    // The validator is an outside tool, so a machine without it skips the test instead of failing
    // it.
    if (!OnPath("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    struct Entry {
        const char* file;
        const char* exec;
        const char* icon;
        const char* mimeType;
    } entries[] = {
        {"folivo.desktop", "Exec=Folivo %f", "Icon=folivo", "application/x-folivo-book-left;"},
        {"zelkit.desktop", "Exec=Zelkit %F", "Icon=zelkit", "application/x-folivo-group;"},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.file);
        const fs::path file = Share() / "applications" / e.file;
        const CommandResult validated = RunCommand({"desktop-file-validate", file.string()});
        EXPECT_EQ(validated.status, 0);
        // Warnings can come with exit status 0, so the output has to be empty too.
        EXPECT_EQ(validated.output, "");
        const std::string text = ReadFile(file);
        // The leading line break ties each key to the start of a line; otherwise "GenericName="
        // would satisfy the search for "Name=".
        for (const std::string key :
             {"\nName=", "\nName[ja]=", "\nComment=", "\nComment[ja]=", "\nGenericName[ja]=", "\nCategories=Graphics;"})
            EXPECT_NE(text.find(key), std::string::npos) << key;
        EXPECT_NE(text.find(e.exec), std::string::npos);
        EXPECT_NE(text.find(e.icon), std::string::npos);
        EXPECT_NE(text.find(e.mimeType), std::string::npos);
    }
}

TEST_F(InstallTree, IconsComeScalableAndAtTheUsualSizes) {
    for (const char* name : {"folivo", "zelkit"}) {
        SCOPED_TRACE(name);
        const fs::path theme = Share() / "icons" / "hicolor";
        const std::string svg = ReadFile(theme / "scalable" / "apps" / (std::string(name) + ".svg"));
        // An absent file reads as empty and fails here.
        EXPECT_NE(svg.find("<svg"), std::string::npos);
        for (int pixels : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const std::string size = std::to_string(pixels) + "x" + std::to_string(pixels);
            const QImage png(QString::fromStdString((theme / size / "apps" / (std::string(name) + ".png")).string()));
            // An image that cannot be loaded is null and has size 0 by 0, so this also catches a
            // missing or broken file.
            EXPECT_EQ(png.size(), QSize(pixels, pixels)) << size;
            EXPECT_TRUE(png.hasAlphaChannel()) << size;
        }
    }
}

// The file types as the desktop reads them: the shared MIME database built
// from the installed definitions, and the handler each type is opened with.
TEST_F(InstallTree, BookAndGroupFilesHaveTheirTypesInAnyCaseAndTheirPrograms) {
    // All the tools are checked before anything is built. mimetype is not called here directly:
    // xdg-mime can turn to it when it recognises no desktop, and the bare environment names none.
    for (const char* tool : {"update-mime-database", "update-desktop-database", "xdg-mime", "mimetype"})
        if (!OnPath(tool))
            GTEST_SKIP() << tool << " is not installed (shared-mime-info, desktop-file-utils, "
                         << "xdg-utils, libfile-mimeinfo-perl)";
    const std::vector<std::string> environment = DesktopEnvironment();
    // Both databases must exist before the queries below: the first maps file names to types, the
    // second maps types to desktop entries. A failure is fatal because the queries would then say
    // nothing about the installed files. The results are written into the prefix.
    ASSERT_EQ(RunCommand({"update-mime-database", (Share() / "mime").string()}, &environment).status, 0);
    ASSERT_EQ(RunCommand({"update-desktop-database", (Share() / "applications").string()}, &environment).status, 0);

    // Each type appears with different letter cases in its extension, and some names are Japanese,
    // which also puts the UTF-8 locale to use.
    struct Case {
        const char* file;
        const char* type;
        const char* handler;
    } cases[] = {
        {"巻1.folvL", "application/x-folivo-book-left", "folivo.desktop"},
        {"VOL2.FOLVL", "application/x-folivo-book-left", "folivo.desktop"},
        {"巻1.folvR", "application/x-folivo-book-right", "folivo.desktop"},
        {"vol2.Folvr", "application/x-folivo-book-right", "folivo.desktop"},
        {"scans.folv", "application/x-folivo-book", "folivo.desktop"},
        {"SCANS.FOLV", "application/x-folivo-book", "folivo.desktop"},
        {"棚.gpa", "application/x-folivo-group", "zelkit.desktop"},
        {"SHELF.GPA", "application/x-folivo-group", "zelkit.desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The files all hold the same book entry, even those with a group's extension, so the
        // expected types can only be told apart by name.
        const fs::path file = tree_->File(std::string("files/") + c.file, "0,0,10,10,d:\\p001.jpg\r\n");
        const CommandResult type = RunCommand({"xdg-mime", "query", "filetype", file.string()}, &environment);
        EXPECT_EQ(type.status, 0);
        // The whole output must be this one line. Standard error is part of it, so a warning from
        // the tool fails the comparison as well.
        EXPECT_EQ(Lines(type.output), std::vector<std::string>{c.type});
        // Asks by type, not by file, so a wrong file type above does not hide whether the handler
        // is right.
        const CommandResult handler = RunCommand({"xdg-mime", "query", "default", c.type}, &environment);
        EXPECT_EQ(Lines(handler.output), std::vector<std::string>{c.handler});
    }
}

}  // namespace
}  // namespace install_tests
