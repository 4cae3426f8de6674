// Peak memory and time of the viewer loading hostile and big books, and of
// the group search over a tree of many groups and looping links. The inputs
// are made first; then each case runs in a process of its own (this program
// started again with the case's number), whose peak resident size the
// system reports.
//
//   hostile_book_peaks            every case
//   hostile_book_peaks group      the cases whose name contains "group"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "HostilePictures.h"
#include "Form1TestAccess.h"
#include "TestImages.h"
#include "core/book/PageEntry.h"
#include "core/fs/AtomicFile.h"
#include "core/fs/DriveMap.h"
#include "core/fs/WinFiles.h"
#include "core/search/GroupSearch.h"
#include "viewer/library/GroupLists.h"
#include "viewer/platform/headless/HeadlessPlatform.h"
#include "viewer/screens/BookLoading.h"

namespace {

namespace fs = std::filesystem;
using namespace folivo;

// Drive B: is the folder of the inputs.
void Write(const fs::path& folder, const std::string& relative, const std::string& bytes) {
    fs::create_directories((folder / relative).parent_path());
    (void)ReplaceFileContents(folder / relative, bytes);
}

// The side is only what the book's line claims of its page; for the hostile pictures it repeats
// the size their own headers declare.
std::string Entry(int side, const std::string& path) { return FormatEntryLine({0, 0, side, side, path}) + "\r\n"; }

// Expects an empty folder: making a link that already exists throws, so main clears the folder
// first. The file names have to match those Cases() opens.
void MakeInputs(const fs::path& b) {
    Write(b, "one-line.folvR", std::string(10 << 20, 'a'));
    // The seed is fixed, so each run writes the same garbage, and figures from two runs can be
    // compared.
    std::mt19937 random(18);
    std::string garbage(1 << 16, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    Write(b, "garbage.folvR", garbage);
    Write(b, "pages/p.bmp", testing::MakeBmp24(8, 8, [](int, int) { return 0xFF0000u; }));
    std::string many;
    // Every entry names the same 8 × 8 picture, so this book is long in entries rather than heavy
    // in picture files.
    for (int i = 0; i < 5000; ++i) many += Entry(8, "b:\\pages\\p.bmp");
    Write(b, "5000-entries.folvR", many);
    // At 16384 × 16384 a picture has 268,435,456 pixels, 1 GiB at four bytes each, so a decoder
    // that makes one in full stands out in the peak column.
    const std::pair<const char*, std::string> pictures[] = {
        {"screen.gif", testing::GifHugeScreen(16384)},
        {"rle.bmp", testing::RleBmpHuge(16384)},
        {"claims.jpg", testing::JpegClaiming(16384, 16384)},
        {"claims.jpeg", testing::JpegClaiming(16384, 16384)},
        {"interlaced.png", testing::PngHeaderWithTinyData(16384, 16384, true)},
    };
    std::string hostile;
    for (const auto& [name, bytes] : pictures) {
        Write(b, std::string("pages/") + name, bytes);
        hostile += Entry(16384, std::string("b:\\pages\\") + name);
    }
    Write(b, "hostile-pages.folvR", hostile);
    std::string group;
    // The books themselves are not written, so this group is 1,500 names with no files behind
    // them.
    for (int i = 0; i < 1500; ++i) group += "b:\\books\\b" + std::to_string(i) + ".folvR\r\n";
    Write(b, "program/big/1500-books.gpa", group);
    // The remainder spreads the groups over shelf0 to shelf6, 285 or 286 in each.
    for (int i = 0; i < 2000; ++i)
        Write(b, "program/shelf" + std::to_string(i % 7) + "/g" + std::to_string(i) + ".gpa", "x");
    // Forty nested folders, each with a link to the top and one to its own parent. In d0 both lead
    // to program. A search that followed links without remembering where it had been would branch
    // again at every level.
    fs::path level = b / "program";
    for (int d = 0; d < 40; ++d) {
        level /= "d" + std::to_string(d);
        fs::create_directories(level);
        fs::create_directory_symlink(b / "program", level / "toProgram");
        fs::create_directory_symlink(level / "..", level / "toParent");
    }
}

struct Case {
    const char* name;
    std::function<std::string()> run;  // in the child; what came of it
};

// Loads one book in a whole viewer without a window. Frames are not kept, as their copies would
// add to the peak being measured.
std::string Loaded(const char* book) {
    HeadlessPlatform machine;
    machine.SetKeepFrames(false);
    TForm1 form(machine, fs::temp_directory_path());
    TForm1TestAccess::MakeDisplay(form, TDisplayKind::Window, 640, 480);
    if (Result<std::string> plugIns = HostToWin(FOLIVO_PLUGIN_DIR)) form.PlugIns().LoadPlugIns(*plugIns + "\\*.spi");
    const TBookLoad load = LoadBook(TForm1TestAccess::BookLoadingParts(form), std::string("b:\\") + book);
    // The wait comes before the outcome is put together, so the making of the pages counts in the
    // peak and the seconds.
    TForm1TestAccess::WaitForEveryPage(form);
    return (load.Loaded ? "read, last page " + std::to_string(form.CurrentBook().LastPage) : std::string("not read")) +
           ", " + std::to_string(machine.Dialogs().size()) + " messages";
}

// A case's place in this list is the number handed to its child, so parent and child must build
// the same list in the same order.
std::vector<Case> Cases() {
    return {
        {"10 MB book of one line", [] { return Loaded("one-line.folvR"); }},
        {"64 KB of garbage as a book", [] { return Loaded("garbage.folvR"); }},
        {"5,000 entries", [] { return Loaded("5000-entries.folvR"); }},
        {"5 pages declaring 16384^2", [] { return Loaded("hostile-pages.folvR"); }},
        {"group of 1,500 books",
         [] {
             TLibrary library;
             const TGroupLoad load = LoadGroup(library, "b:\\program\\big", "1500-books.gpa");
             return std::to_string(library.BookCount) + " books, " + std::to_string(load.Fill.LeftOut) + " left out";
         }},
        {"2,000 groups, looping links",
         [] {
             // The last case walks the same tree without a library, so the two rows can be set
             // side by side.
             TLibrary library;
             const TListFill fill = FindGroups(library, "b:\\program");
             return std::to_string(library.GroupCount) + " groups, " + std::to_string(fill.LeftOut) + " left out";
         }},
        {"group search alone", [] { return std::to_string(FindGroupFiles("b:\\program").size()) + " group files"; }},
    };
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const fs::path folder = fs::temp_directory_path() / "folivo-hostile-books";
    DriveMap map = DriveMap::Defaults();
    // The map lives in the process's memory and is lost when the program is started again, so it
    // is set before parent and child part ways.
    map.Set('B', folder);
    DriveMap::SetCurrent(map);
    const std::vector<Case> cases = Cases();
    // The child returns from inside this branch; going further, it would delete the inputs its
    // parent made.
    if (argc == 3 && std::string(argv[1]) == "--case") {
        // Qt asks for a runtime folder and complains into the table without one.
        if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
            const fs::path runtime = fs::temp_directory_path() / ("folivo-runtime-" + std::to_string(::getuid()));
            fs::create_directories(runtime);
            fs::permissions(runtime, fs::perms::owner_all);
            qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.string()));
        }
        // Made before the clock starts: Qt's start-up is left out of the seconds, though its
        // memory is in the peak.
        QGuiApplication app(argc, argv);
        const auto start = std::chrono::steady_clock::now();
        const std::string outcome = cases.at(static_cast<std::size_t>(std::stoi(argv[2]))).run();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        // Linux gives ru_maxrss in kilobytes: 204800 prints as 200.0.
        std::printf("%10.1f %9.3f  %s\n", usage.ru_maxrss / 1024.0, seconds, outcome.c_str());
        return 0;
    }
    fs::remove_all(folder);
    MakeInputs(folder);
    std::printf("%-30s %10s %9s  %s\n", "input", "peak MB", "seconds", "outcome");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The match is on part of the name and minds case: "group" picks three cases.
        if (argc > 1 && std::string(cases[i].name).find(argv[1]) == std::string::npos) continue;
        std::printf("%-30s ", cases[i].name);
        // The name must be out before the child prints its figures, or in a redirected table it
        // would come after them.
        std::fflush(stdout);
        if (::fork() == 0) {
            const std::string number = std::to_string(i);
            ::execl("/proc/self/exe", argv[0], "--case", number.c_str(), static_cast<char*>(nullptr));
            // Reached only when the program could not be started again. The parent then prints
            // status 32512, which is 127 × 256.
            std::_Exit(127);
        }
        // Waiting here keeps the cases one at a time, so none competes with another for memory or
        // processor.
        int status = 0;
        ::wait(&status);
        // The raw status is printed: a child killed by signal 9 shows 9.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("failed (status %d)\n", status);
    }
    // Links are removed, not followed, so the loops do no harm here.
    fs::remove_all(folder);
    return 0;
}
