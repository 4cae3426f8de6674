// How long a page turn takes in a real window at two screen sizes in the
// same run: Folivo in 1024 × 768 full screen on a private X screen of
// 1024 × 768 (the reference, drawn one to one) and of 3840 × 2160 (every
// frame scaled to 4K), under openbox, over a book of 20 pages of
// 2400 × 3400 JPEG scans named on its command line. For each turn the
// picture is first left still, Page Down is sent (an xdotool process, the
// same cost at both sizes), and the middle rows of the screen are shot until they
// have stayed the same for a while: key-to-motion is the first shot that differs from the
// one before the key, key-to-turn-end the first shot from which on it
// stays as it ends (read to a shot's grain of 2 ms). TURN_DEBUG set
// lists each turn; TURN_SCREEN=WxH runs one size alone. Eight turns per screen; medians. Not a Google
// Benchmark: the program runs as a process of its own. The pages are made
// on the first run and kept in the temporary folder.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
using folivo::bench::Median;
using folivo::bench::Milliseconds;

constexpr int kPages = 20, kTurns = 8, kWidth = 2400, kHeight = 3400;
// How long the picture stays the same before it counts as still: longer
// than any pause between a turn's frames.
constexpr auto kStill = std::chrono::milliseconds(700);
// Shots are taken at most this often at either size, so that the times
// are read to the same grain at both.
constexpr auto kShotEvery = std::chrono::milliseconds(2);

// Drive D: the book at its root, its pages below.
fs::path MakeBook() {
    const fs::path folder = fs::temp_directory_path() / "folivo-bench-turn-window";
    fs::create_directories(folder / "pages");
    std::string rows;
    for (int p = 0; p < kPages; ++p) {
        const std::string name = "p" + std::to_string(p) + ".jpg";
        const fs::path page = folder / "pages" / name;
        if (!fs::exists(page))
            (void)folivo::ReplaceFileContents(page, folivo::testing::MakeScannedPageJpeg(kWidth, kHeight, p));
        rows += folivo::FormatEntryLine({0, 0, kWidth, kHeight, "d:\\pages\\" + name}) + "\r\n";
    }
    (void)folivo::ReplaceFileContents(folder / "book.folvR", rows);
    return folder;
}

// What the screen shows, cheaply compared: eight rows across its middle,
// hashed. A turn slides whole columns, so no frame of it escapes the rows;
// shooting so few costs the X server next to nothing at either size, where
// whole 4K shots took it as long as Folivo's own frames.
std::uint64_t Signature(realwindow::XSession& session) {
    const QSize screen = session.ScreenSize();
    const QImage shot = session.Shot(QRect(0, screen.height() / 2 - 4, screen.width(), 8));
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < shot.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) hash = (hash ^ (row[x] & 0xFFFFFFu)) * 1099511628211ull;
    }
    return hash;
}

struct Shot {
    Clock::time_point asked;
    std::uint64_t signature;
};

// Shots until the screen has shown the same for kStill, or `bound` passed.
std::vector<Shot> WatchUntilStill(realwindow::XSession& session, std::chrono::milliseconds bound) {
    std::vector<Shot> shots;
    const auto end = Clock::now() + bound;
    Clock::time_point sameSince = Clock::now();
    while (Clock::now() < end) {
        const auto asked = Clock::now();
        shots.push_back({asked, Signature(session)});
        if (shots.size() > 1 && shots[shots.size() - 2].signature != shots.back().signature) sameSince = asked;
        if (shots.size() > 1 && asked - sameSince >= kStill) break;
        std::this_thread::sleep_until(asked + kShotEvery);
    }
    return shots;
}

// The first shot from which on the screen shows what it ends with.
Clock::time_point SettledAt(const std::vector<Shot>& shots) {
    std::size_t first = shots.size() - 1;
    while (first > 0 && shots[first - 1].signature == shots.back().signature) --first;
    return shots[first].asked;
}

void Key(const realwindow::XSession& session, const std::string& name) {
    (void)realwindow::RunTool({"xdotool", "key", name}, {"DISPLAY=" + session.DisplayName(), "PATH=/usr/bin:/bin"},
                              std::chrono::seconds(10));
}

struct Turns {
    std::vector<double> toMotion, toEnd;
};

// Folivo on a fresh screen of the given size, full screen, turned kTurns times.
std::optional<Turns> TurnOn(QSize screen, const fs::path& library, const fs::path& work) {
    std::string whyNot;
    auto session = realwindow::XSession::Start(work, whyNot, screen);
    if (!session) {
        std::fprintf(stderr, "no X session of %d x %d: %s\n", screen.width(), screen.height(), whyNot.c_str());
        return std::nullopt;
    }
    const fs::path home = work / "home";
    fs::remove_all(home);
    fs::create_directories(home);
    realwindow::Launch folivo;
    folivo.argv = {FOLIVO_PROGRAM, (library / "book.folvR").string()};
    folivo.environment = folivo::bench::ProgramEnvironment(*session, home, {"FOLIVO_DRIVE_D=" + library.string()});
    folivo.outputFile = home / "folivo.log";
    realwindow::ChildProcess program(folivo);
    bool shown = false;
    for (auto end = Clock::now() + std::chrono::seconds(30); Clock::now() < end && !shown;
         std::this_thread::sleep_for(std::chrono::milliseconds(50)))
        for (const realwindow::ClientWindow& client : session->Clients())
            if (client.pid == program.Pid() && client.viewable) shown = true;
    if (!shown) {
        std::fprintf(stderr, "%d x %d: no Folivo window\n", screen.width(), screen.height());
        return std::nullopt;
    }
    // The book's first spread, then the same in full screen.
    WatchUntilStill(*session, std::chrono::seconds(20));
    Key(*session, "F11");
    WatchUntilStill(*session, std::chrono::seconds(20));
    Turns turns;
    for (int t = 0; t < kTurns; ++t) {
        const std::uint64_t before = Signature(*session);
        const auto pressed = Clock::now();
        Key(*session, "Next");
        const std::vector<Shot> shots = WatchUntilStill(*session, std::chrono::seconds(10));
        std::optional<Clock::time_point> moved;
        for (const Shot& shot : shots)
            if (!moved && shot.signature != before) moved = shot.asked;
        if (!moved) {
            std::fprintf(stderr, "%d x %d: turn %d showed nothing\n", screen.width(), screen.height(), t);
            continue;
        }
        turns.toMotion.push_back(Milliseconds(*moved - pressed));
        turns.toEnd.push_back(Milliseconds(SettledAt(shots) - pressed));
        if (std::getenv("TURN_DEBUG")) {
            int changes = 0;
            for (std::size_t i = 1; i < shots.size(); ++i) changes += shots[i].signature != shots[i - 1].signature;
            std::fprintf(stderr, "turn %d: motion %.0f end %.0f, %zu shots every %.1f ms, %d changes at", t,
                         turns.toMotion.back(), turns.toEnd.back(), shots.size(),
                         Milliseconds(shots.back().asked - shots.front().asked) / (shots.size() - 1), changes);
            for (std::size_t i = 1; i < shots.size(); ++i)
                if (shots[i].signature != shots[i - 1].signature)
                    std::fprintf(stderr, " %.0f", Milliseconds(shots[i].asked - pressed));
            std::fprintf(stderr, "\n");
        }
    }
    program.End();
    return turns;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const fs::path work = fs::temp_directory_path() / "folivo-turn-window";
    fs::create_directories(work);
    const fs::path library = MakeBook();
    // TURN_SCREEN=WxH runs that size alone, to profile it.
    std::vector<QSize> screens = {QSize(1024, 768), QSize(3840, 2160)};
    if (const char* only = std::getenv("TURN_SCREEN")) {
        int w = 0, h = 0;
        if (std::sscanf(only, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) screens = {QSize(w, h)};
    }
    for (const QSize screen : screens) {
        const std::optional<Turns> turns = TurnOn(screen, library, work);
        if (!turns) continue;
        std::printf("%d x %d full screen: key to turn end %.1f ms, key to motion %.1f ms (medians of %zu of %d turns)\n",
                    screen.width(), screen.height(), Median(turns->toEnd), Median(turns->toMotion),
                    turns->toEnd.size(), kTurns);
    }
    return 0;
}
