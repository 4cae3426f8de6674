// From launch to the first page on the screen, Folivo beside a plain image
// viewer (qimgv), in one run on a private 1920 × 1080 X screen under
// openbox: Folivo started with a book of 2400 × 3400 (or 1200 × 1800)
// scans on its command line until its first spread is drawn, qimgv
// started with the book's first page until that page is drawn. The two
// take turns, five launches each, and the medians are compared. A page is
// on the screen once enough of the screen shows its paper, a warm grey no
// screen of either program has of its own. Not a Google Benchmark: the
// programs run as processes of their own. qimgv absent, Folivo alone is
// timed. Run as `first_page_race [folder for the screens judged]`.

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

#include "BenchBooks.h"
#include "ChildProcess.h"
#include "Medians.h"
#include "ProgramLaunch.h"
#include "XSession.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLaunches = 5;
constexpr auto kBound = std::chrono::seconds(60);

// The scans' paper: light, its blue a little below red and green.
bool Paper(QRgb p) {
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    return r >= 215 && r <= 250 && std::abs(r - g) <= 4 && b <= r - 2 && b >= r - 12;
}

// Whether a page's paper covers at least 3% of the screen.
bool PageShown(const QImage& shot) {
    int paper = 0, samples = 0;
    for (int y = 0; y < shot.height(); y += 4) {
        const auto* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); x += 4, ++samples) paper += Paper(row[x]);
    }
    return paper * 100 >= samples * 3;
}

// Milliseconds from the launch until a page is shown; nothing when it is
// not within the bound.
// With a folder to keep them in (the first argument), the screen each
// launch was judged by is saved there, to look at.
fs::path shotFolder;

std::optional<double> TimeToPage(realwindow::XSession& session, const realwindow::Launch& launch,
                                 const std::string& shotName) {
    if (PageShown(session.Shot())) {
        std::fprintf(stderr, "a page was on the screen before the launch\n");
        return std::nullopt;
    }
    const auto start = Clock::now();
    realwindow::ChildProcess program(launch);
    std::optional<double> ms;
    while (Clock::now() - start < kBound) {
        // The screen is as the shot shows it from the moment it is asked
        // for; taking it and judging it take a few milliseconds more.
        const auto asked = Clock::now();
        const QImage shot = session.Shot();
        if (PageShown(shot)) {
            ms = folivo::bench::Milliseconds(asked - start);
            if (!shotFolder.empty()) shot.save(QString::fromStdString((shotFolder / (shotName + ".png")).string()));
            break;
        }
        if (!program.Running()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    program.End();
    // The screen is clear again before the next launch.
    const auto cleared = Clock::now();
    while (PageShown(session.Shot()) && Clock::now() - cleared < kBound)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return ms;
}

using folivo::bench::Median;

std::vector<std::string> Environment(const realwindow::XSession& session, const fs::path& home, const fs::path& bookFolder) {
    return folivo::bench::ProgramEnvironment(session, home, {"FOLIVO_DRIVE_B=" + bookFolder.string()});
}

void Race(realwindow::XSession& session, int pages, int width, int height, const std::string& qimgv) {
    const folivo::bench::Book& book = folivo::bench::MakeBook(pages, width, height);
    const fs::path bookFile = book.folder / ("book" + std::to_string(pages) + ".folvR");
    const fs::path home = fs::temp_directory_path() / "folivo-first-page-race-home";
    std::vector<double> folivo, plain;
    for (int i = 0; i < kLaunches; ++i) {
        fs::remove_all(home);
        fs::create_directories(home);
        realwindow::Launch ours;
        ours.argv = {FOLIVO_PROGRAM, bookFile.string()};
        ours.environment = Environment(session, home, book.folder);
        ours.outputFile = home / "folivo.log";
        const std::string name = std::to_string(pages) + "x" + std::to_string(width) + "-" + std::to_string(i);
        if (auto ms = TimeToPage(session, ours, "folivo-" + name)) folivo.push_back(*ms);
        if (qimgv.empty()) continue;
        realwindow::Launch theirs;
        theirs.argv = {qimgv, book.pages.front().string()};
        theirs.environment = Environment(session, home, book.folder);
        theirs.outputFile = home / "qimgv.log";
        if (auto ms = TimeToPage(session, theirs, "qimgv-" + name)) plain.push_back(*ms);
    }
    std::printf("%d pages of %d x %d: Folivo %.0f ms (%zu of %d launches)", pages, width, height, Median(folivo),
                folivo.size(), kLaunches);
    if (!qimgv.empty())
        std::printf(", qimgv %.0f ms (%zu of %d), ratio %.2f", Median(plain), plain.size(), kLaunches,
                    Median(plain) > 0 ? Median(folivo) / Median(plain) : 0.0);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc > 1) {
        shotFolder = argv[1];
        fs::create_directories(shotFolder);
    }
    std::string whyNot;
    const fs::path work = fs::temp_directory_path() / "folivo-first-page-race";
    fs::create_directories(work);
    auto session = realwindow::XSession::Start(work, whyNot, QSize(1920, 1080));
    if (!session) {
        std::fprintf(stderr, "no X session: %s\n", whyNot.c_str());
        return 1;
    }
    const std::string qimgv = realwindow::FindOnPath("qimgv");
    if (qimgv.empty()) std::printf("qimgv is not installed (apt-get install qimgv): Folivo alone is timed\n");
    Race(*session, 100, 2400, 3400, qimgv);
    Race(*session, 500, 2400, 3400, qimgv);
    Race(*session, 100, 1200, 1800, qimgv);
    Race(*session, 500, 1200, 1800, qimgv);
    return 0;
}
