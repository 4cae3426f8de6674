// A visit of the bookshelf from the title screen at 640 × 480, on the
// headless machine with its paced frames taking their 1/60 s as a window's
// do: the shelf opens over a group of 20 books of 2400 × 3400 JPEG scans,
// the reader points at the thirteenth book right after the lists open,
// rests there, then chooses the first book (100 pages) and reads it. As
// the shelf was, with memory for a volume's pages made ready from its
// opening, beside the shelf as it is. Per visit: how far the resident
// memory rose above the title screen's while the lists were open, how long
// the pointed book's covers took to show (from the pass that saw the
// pointer to the frame that shows them), and how long from the click on
// the chosen book until its first spread is shown. Counters give the
// medians of the visits (run each case alone for the first visit's memory
// in a fresh process). The pages are made on the first run and kept in
// the temporary folder.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Form1TestAccess.h"
#include "Medians.h"
#include "ResidentMemory.h"
#include "TestImages.h"
#include "core/book/PageEntry.h"
#include "core/book/WriteRows.h"
#include "core/fs/AtomicFile.h"
#include "core/fs/DriveMap.h"
#include "core/image/PixelMemory.h"
#include "viewer/platform/headless/HeadlessPlatform.h"
#include "viewer/screens/OpenBook.h"
#include "viewer/screens/ShelfLayout.h"
#include "viewer/screens/TitleScreen.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Input = folivo::HeadlessPlatform::Input;

constexpr int kPages = 100, kWidth = 2400, kHeight = 3400, kBooks = 20;
constexpr int kPointedRow = 12;

// Drive D: holds the group, its books and their pages.
struct Library {
    Library() : folder(fs::temp_directory_path() / "folivo-bench-shelf"), program(folder / "program") {
        fs::create_directories(folder / "pages");
        fs::create_directories(program);
        std::vector<std::string> rows;
        for (int i = 0; i < kPages; ++i) {
            const std::string name = "p" + std::to_string(i) + ".jpg";
            const fs::path page = folder / "pages" / name;
            if (!fs::exists(page))
                (void)folivo::ReplaceFileContents(page, folivo::testing::MakeScannedPageJpeg(kWidth, kHeight, i));
            rows.push_back(folivo::FormatEntryLine({0, 0, kWidth, kHeight, "d:\\pages\\" + name}));
        }
        std::string group;
        for (int b = 0; b < kBooks; ++b) {
            // Each book starts two pages further on: covers of its own.
            std::rotate(rows.begin(), rows.begin() + (b == 0 ? 0 : 2), rows.end());
            const std::string book = "d:\\book" + std::to_string(b) + ".folvR";
            (void)folivo::WriteRows(book, rows);
            group += book + "\r\n";
        }
        (void)folivo::ReplaceFileContents(folder / "g.gpa", group);
    }
    void Use() const {
        folivo::DriveMap map = folivo::DriveMap::Defaults();
        map.Set('D', folder);
        folivo::DriveMap::SetCurrent(map);
    }
    fs::path folder;
    fs::path program;
};

const Library& TheLibrary() {
    static const Library library = [] {
        folivo::DriveMap map = folivo::DriveMap::Defaults();
        map.Set('D', fs::temp_directory_path() / "folivo-bench-shelf");
        folivo::DriveMap::SetCurrent(map);
        return Library();
    }();
    library.Use();
    return library;
}

using folivo::bench::ResidentMegabytes;

using folivo::bench::Median;
using folivo::bench::Milliseconds;

struct Visit {
    double aboveTitle = 0;  // MB, the most while the lists were open
    double coversMs = -1;
    double clickToReadingMs = -1;
};

// One visit on a viewer of its own. `asBefore`: memory for a volume's
// pages is made ready from the moment the shelf opens, as it was.
Visit OneVisit(const Library& library, bool asBefore) {
    folivo::HeadlessPlatform machine;
    machine.SetKeepFrames(false);
    folivo::TForm1 form(machine, library.program);
    folivo::TForm1TestAccess::MakeDisplay(form, folivo::TDisplayKind::Window, 640, 480);
    folivo::TForm1TestAccess::Settings(form).PageSpeed = 50;
    folivo::TTitleScreenParts parts = folivo::TForm1TestAccess::TitleParts(form);
    parts.shelf.programFolder = &library.program;
    folivo::TBookshelfState& shelf = folivo::TForm1TestAccess::Shelf(form);

    const int cx = 320, cy = 240;
    auto middle = [&](int row) {
        const folivo::TRect r = folivo::shelf_layout::BookRowBox(row);
        return std::pair{cx + (r.Left + r.Right) / 2, cy + (r.Top + r.Bottom) / 2};
    };
    Visit visit;
    double title = 0;
    std::unique_ptr<folivo::PixelMemoryPreparation> asItWas;
    std::optional<Clock::time_point> lastPresent, pointed, clicked;
    int listPass = 0;
    const auto frame = std::chrono::microseconds(16667);
    machine.OnPresent([&](const folivo::Surface&, int index) {
        // A paced frame waits for its slot, as in a window.
        const Clock::time_point now = Clock::now();
        if (machine.PacedPresents() && lastPresent && now < *lastPresent + frame)
            std::this_thread::sleep_until(*lastPresent + frame);
        lastPresent = Clock::now();
        if (index == 1) {
            title = ResidentMegabytes();
            // A right click opens the shelf.
            machine.AtFrame(index + 1, Input::Down(folivo::MouseButton::Right, cx, cy));
            machine.AtFrame(index + 2, Input::Up(folivo::MouseButton::Right, cx, cy));
            if (asBefore)
                asItWas = std::make_unique<folivo::PixelMemoryPreparation>(
                    folivo::PageMemoryForAVolume(folivo::TForm1TestAccess::Screen(form)));
        }
        if (shelf.ShelfPhase != folivo::TShelfPhase::ListsOpen || clicked) return;
        const int pass = listPass++;
        visit.aboveTitle = std::max(visit.aboveTitle, ResidentMegabytes() - title);
        if (pointed && shelf.CoverRow == kPointedRow && shelf.CoverMissing == folivo::TCoverMissing{0, 0} &&
            visit.coversMs < 0)
            visit.coversMs = Milliseconds(*lastPresent - *pointed);
        if (pass == 1) {
            const auto [x, y] = middle(kPointedRow);
            machine.AtFrame(index + 1, Input::Move(x, y));
            pointed = Clock::now();
        }
        // Half a second later the reader chooses the first book.
        if (pass == 31) {
            const auto [x, y] = middle(0);
            machine.AtFrame(index + 1, Input::Move(x, y));
            machine.AtFrame(index + 1, Input::Down(folivo::MouseButton::Left, x, y));
            machine.AtFrame(index + 2, Input::Up(folivo::MouseButton::Left, x, y));
            clicked = Clock::now();
        }
    });
    (void)folivo::TitleScreen(folivo::TForm1TestAccess::Services(form), parts);
    if (form.CurrentBook().LastPage == kPages - 1 && clicked)
        visit.clickToReadingMs = Milliseconds(Clock::now() - *clicked);
    return visit;
}

void ShelfVisit(benchmark::State& state) {
    const Library& library = TheLibrary();
    const bool asBefore = state.range(0) == 0;
    std::vector<double> above, covers, load;
    for (auto _ : state) {
        const Visit visit = OneVisit(library, asBefore);
        if (visit.clickToReadingMs < 0 || visit.coversMs < 0) {
            state.SkipWithError("the visit did not show the covers or read the book");
            break;
        }
        above.push_back(visit.aboveTitle);
        covers.push_back(visit.coversMs);
        load.push_back(visit.clickToReadingMs);
    }
    state.counters["MB_above_title"] = Median(above);
    // The first visit of the process, before any memory let go of by a
    // visit before could be taken again without showing.
    state.counters["MB_above_title_first"] = above.empty() ? 0 : above.front();
    state.counters["covers_ms"] = Median(covers);
    state.counters["click_to_reading_ms"] = Median(load);
}
BENCHMARK(ShelfVisit)->Arg(0)->Arg(1)->ArgNames({"as_now"})->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
