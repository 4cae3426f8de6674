// Zelkit's drop of 2,000 pictures as one step of the list's history:
//   - the drop to the full list (header reads, rows, the horizontal extent
//     and the preview of the last picture), beside the same 2,000 rows
//     merely listed, in the same run;
//   - undo and redo of that drop;
//   - a drop stopped half way: the time from the stop to the list as it
//     was before the drop.
// The pictures (small JPEGs, of two shapes) are made on the first run and
// kept in the temporary folder.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchMaker.h"
#include "TestImages.h"
#include "core/fs/AtomicFile.h"
#include "core/fs/DriveMap.h"
#include "maker/form/Form1.h"
#include "maker/form/Form2.h"
#include "maker/form/Form3.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPictures = 2000;

const std::vector<fs::path>& Pictures() {
    static std::vector<fs::path> pictures;
    if (!pictures.empty()) return pictures;
    const fs::path folder = fs::temp_directory_path() / "zelkit-undo-bench" / "scans";
    fs::create_directories(folder);
    const auto pixel = [](int x, int y) { return static_cast<std::uint32_t>((x * 3) << 16 | (y * 5) << 8 | 0x40); };
    const std::string wide = folivo::testing::MakeJpeg(320, 200, pixel);
    const std::string tall = folivo::testing::MakeJpeg(200, 320, pixel);
    for (int i = 0; i < kPictures; ++i) {
        const fs::path picture = folder / ("p" + std::to_string(i + 1) + ".jpg");
        if (!fs::exists(picture)) (void)folivo::ReplaceFileContents(picture, i % 3 == 0 ? wide : tall);
        pictures.push_back(picture);
    }
    folivo::DriveMap map;
    map.Set('B', folder.parent_path());
    folivo::DriveMap::SetCurrent(map);
    return pictures;
}

// Stops the drop at a file and remembers when.
class StoppingProgress : public zelkit::TDropProgress {
public:
    StoppingProgress(int stopAt, Clock::time_point& stoppedAt) : stopAt_(stopAt), stoppedAt_(stoppedAt) {}
    bool Advance(int done, int) override {
        if (stopAt_ == 0 || done < stopAt_) return true;
        stoppedAt_ = Clock::now();
        return false;
    }

private:
    int stopAt_;
    Clock::time_point& stoppedAt_;
};

// The main window making a left-reading book; the page-mode dialog answers
// "自動", and a drop stops at the file asked for.
struct Maker : zelkit::bench::BenchMaker {
    int stopAt = 0;
    Clock::time_point stoppedAt;

    Maker() : BenchMaker(&zelkit::TForm3::Button3Click) {
        form1.NewDropProgress = [this](QWidget&) { return std::make_unique<StoppingProgress>(stopAt, stoppedAt); };
    }
};

bool TakenWhole(const Maker& maker) { return maker.form1.Entries.Count() == kPictures && maker.messages == 0; }

void DropOf2000Pictures(benchmark::State& state) {
    Maker maker;
    for (auto _ : state) {
        maker.form1.Entries.Clear();
        maker.form1.FilesDropped(Pictures());
    }
    if (!TakenWhole(maker)) state.SkipWithError("the drop was not taken in whole");
}
BENCHMARK(DropOf2000Pictures)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The reference: the rows the drop makes, added as one step with the
// extent updated, no file read.
void ListingOf2000Rows(benchmark::State& state) {
    Maker maker;
    maker.form1.FilesDropped(Pictures());
    const std::vector<std::string> rows = maker.form1.Entries.Rows();
    for (auto _ : state) {
        maker.form1.Entries.Clear();
        maker.form1.Entries.BeginChange(QStringLiteral("ドロップ"));
        for (const std::string& row : rows) maker.form1.Entries.AddRow(row);
        maker.form1.Entries.SetModified(true);
        maker.form1.Entries.EndChange();
        maker.form1.UpdateHorizontalExtent();
    }
    if (!TakenWhole(maker)) state.SkipWithError("the rows were not listed whole");
}
BENCHMARK(ListingOf2000Rows)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void UndoOfTheDrop(benchmark::State& state) {
    Maker maker;
    maker.form1.FilesDropped(Pictures());
    for (auto _ : state) {
        maker.form1.Undo1->trigger();
        state.PauseTiming();
        if (maker.form1.Entries.Count() != 0) state.SkipWithError("the drop was not undone");
        maker.form1.Redo1->trigger();
        state.ResumeTiming();
    }
}
BENCHMARK(UndoOfTheDrop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void RedoOfTheDrop(benchmark::State& state) {
    Maker maker;
    maker.form1.FilesDropped(Pictures());
    for (auto _ : state) {
        state.PauseTiming();
        maker.form1.Undo1->trigger();
        state.ResumeTiming();
        maker.form1.Redo1->trigger();
    }
    if (!TakenWhole(maker)) state.SkipWithError("the drop was not redone whole");
}
BENCHMARK(RedoOfTheDrop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Half of the drop is read when the user stops it; timed from the stop to
// the list as it was (500 rows from an earlier drop).
void StoppedDropBackToTheList(benchmark::State& state) {
    Maker maker;
    const std::vector<fs::path> earlier(Pictures().begin(), Pictures().begin() + 500);
    maker.form1.FilesDropped(earlier);
    const std::vector<std::string> before = maker.form1.Entries.Rows();
    maker.stopAt = kPictures / 2;
    for (auto _ : state) {
        maker.form1.FilesDropped(Pictures());
        const auto back = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(back - maker.stoppedAt).count());
    }
    if (maker.form1.Entries.Rows() != before) state.SkipWithError("the list is not as it was");
}
BENCHMARK(StoppedDropBackToTheList)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace
