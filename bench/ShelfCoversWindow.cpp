// The bookshelf's covers in a real window: Folivo in its 640 × 480 window
// on a private 1920 × 1080 X screen under openbox, over a group of 20 books
// of 2400 × 3400 JPEG scans on drive D:, each book with covers of its own.
// Cold: the pointer rests where the thirteenth book's row will be and a
// right click there opens the shelf, so the first pass with the lists open
// finds the pointer on that book, nothing of which is decoded; timed from
// the first shot that shows the lists to the first that shows the book's
// covers. Warm: once every cover in view is decoded ahead, the pointer
// goes from the thirteenth row to the sixth; timed from just before it is
// moved (an xdotool process) to the first shot that shows the sixth book's
// covers. A region counts as shown once it matches what it settles to.
// Five launches; medians. Not a Google Benchmark: the program runs as a
// process of its own. The pages are made on the first run and kept in the
// temporary folder.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QGuiApplication>
#include <QImage>

#include "ChildProcess.h"
#include "Medians.h"
#include "ProgramLaunch.h"
#include "TestImages.h"
#include "XSession.h"
#include "core/book/PageEntry.h"
#include "core/fs/AtomicFile.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLaunches = 5, kBooks = 20, kWidth = 2400, kHeight = 3400;
constexpr int kColdRow = 12, kWarmRow = 5;

// Drive D: the group at its root, the books beside it, their pages below.
fs::path MakeLibrary() {
    const fs::path folder = fs::temp_directory_path() / "folivo-bench-shelf-window";
    fs::create_directories(folder / "pages");
    std::string group;
    for (int b = 0; b < kBooks; ++b) {
        std::string rows;
        for (int side = 0; side < 2; ++side) {
            const std::string name = "b" + std::to_string(b) + "-" + std::to_string(side) + ".jpg";
            const fs::path page = folder / "pages" / name;
            if (!fs::exists(page))
                (void)folivo::ReplaceFileContents(page,
                                                  folivo::testing::MakeScannedPageJpeg(kWidth, kHeight, b * 2 + side));
            rows += folivo::FormatEntryLine({0, 0, kWidth, kHeight, "d:\\pages\\" + name}) + "\r\n";
        }
        const std::string book = "book" + std::to_string(b) + ".folvR";
        (void)folivo::ReplaceFileContents(folder / book, rows);
        group += "d:\\" + book + "\r\n";
    }
    (void)folivo::ReplaceFileContents(folder / "g.gpa", group);
    return folder;
}

// Where the shelf puts things in its 640 × 480 window: a book row's middle,
// the first cover's box and the group list.
QPoint BookRow(int row) { return {320 + 150, 240 - 200 + 20 * row + 7}; }
const QRect kFirstCover(QPoint(30, 245), QPoint(159, 449));
const QRect kGroupList(QPoint(40, 40), QPoint(269, 234));

// Whether two crops of the same region are the same but for a few pixels.
bool Matches(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    int differ = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) differ += ra[x] != rb[x];
    }
    return differ * 100 <= a.width() * a.height();
}

struct Frame {
    Clock::time_point asked;
    QImage groupList, cover;
};

// The window's regions, shot after shot, for `span`.
std::vector<Frame> Watch(realwindow::XSession& session, const QRect& window, std::chrono::milliseconds span) {
    std::vector<Frame> frames;
    const auto end = Clock::now() + span;
    while (Clock::now() < end) {
        const auto asked = Clock::now();
        const QImage shot = session.Shot();
        frames.push_back({asked, shot.copy(kGroupList.translated(window.topLeft())),
                          shot.copy(kFirstCover.translated(window.topLeft()))});
    }
    return frames;
}

// The first frame from which on a region stays as it ends.
std::optional<Clock::time_point> Settled(const std::vector<Frame>& frames, QImage Frame::*region) {
    if (frames.empty()) return std::nullopt;
    const QImage& last = frames.back().*region;
    std::optional<Clock::time_point> since;
    for (const Frame& frame : frames) {
        if (!Matches(frame.*region, last))
            since.reset();
        else if (!since)
            since = frame.asked;
    }
    return since;
}

void Xdotool(const realwindow::XSession& session, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    (void)realwindow::RunTool(arguments, {"DISPLAY=" + session.DisplayName(), "PATH=/usr/bin:/bin"},
                              std::chrono::seconds(10));
}

std::string At(int v) { return std::to_string(v); }

using folivo::bench::Median;
using folivo::bench::Milliseconds;

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const fs::path work = fs::temp_directory_path() / "folivo-shelf-covers-window";
    fs::create_directories(work);
    std::string whyNot;
    auto session = realwindow::XSession::Start(work, whyNot, QSize(1920, 1080));
    if (!session) {
        std::fprintf(stderr, "no X session: %s\n", whyNot.c_str());
        return 1;
    }
    const fs::path library = MakeLibrary();
    const fs::path home = work / "home";
    std::vector<double> cold, warm;
    for (int i = 0; i < kLaunches; ++i) {
        fs::remove_all(home);
        fs::create_directories(home);
        realwindow::Launch folivo;
        folivo.argv = {FOLIVO_PROGRAM};
        folivo.environment = folivo::bench::ProgramEnvironment(*session, home, {"FOLIVO_DRIVE_D=" + library.string()});
        folivo.outputFile = home / "folivo.log";
        realwindow::ChildProcess program(folivo);
        // The title in its window, drawn.
        QRect window;
        for (auto end = Clock::now() + std::chrono::seconds(30); Clock::now() < end && window.isEmpty();
             std::this_thread::sleep_for(std::chrono::milliseconds(50)))
            for (const realwindow::ClientWindow& client : session->Clients())
                if (client.pid == program.Pid() && client.viewable) window = session->ClientArea(client.id);
        if (window.width() != 640) {
            std::fprintf(stderr, "launch %d: no 640 x 480 window\n", i);
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const QPoint coldRow = window.topLeft() + BookRow(kColdRow);
        Xdotool(*session, {"mousemove", "--sync", At(coldRow.x()), At(coldRow.y())});
        Xdotool(*session, {"click", "3"});
        const std::vector<Frame> opening = Watch(*session, window, std::chrono::milliseconds(2500));
        const auto listsOpen = Settled(opening, &Frame::groupList), coversIn = Settled(opening, &Frame::cover);
        if (listsOpen && coversIn && *coversIn >= *listsOpen) cold.push_back(Milliseconds(*coversIn - *listsOpen));
        // Everything in view decoded ahead by now.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const QPoint warmRow = window.topLeft() + BookRow(kWarmRow);
        const auto moved = Clock::now();
        Xdotool(*session, {"mousemove", At(warmRow.x()), At(warmRow.y())});
        const std::vector<Frame> pointing = Watch(*session, window, std::chrono::milliseconds(1000));
        if (const auto warmIn = Settled(pointing, &Frame::cover);
            warmIn && !Matches(pointing.back().cover, opening.back().cover))
            warm.push_back(Milliseconds(*warmIn - moved));
        program.End();
    }
    std::printf("covers of a book pointed at as the lists open (cold): %.1f ms (%zu of %d launches)\n", Median(cold),
                cold.size(), kLaunches);
    std::printf("covers of a book decoded ahead (warm, with the pointer's move): %.1f ms (%zu of %d)\n", Median(warm),
                warm.size(), kLaunches);
    return 0;
}
