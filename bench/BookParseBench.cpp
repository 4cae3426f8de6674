// Reading a big book file the way the viewer does: 256-byte pieces, trimmed
// and parsed line by line.

#include <benchmark/benchmark.h>

#include <sstream>

#include "core/book/LineText.h"
#include "core/book/PageEntry.h"

namespace {

std::string MakeBook(int lines) {
    std::string book;
    for (int i = 0; i < lines; ++i) {
        // The first number is 1200 in rows 0, 3, 6 and so on, otherwise 0; the folder changes
        // every 200 rows, so row 450 is p450.jpg in volume2.
        book += folivo::FormatEntryLine(
            {i % 3 ? 0 : 1200, 0, 2400, 1800,
             "d:\\scans\\\x95\x5c\x8e\x86\\volume" + std::to_string(i / 200) + "\\p" + std::to_string(i) + ".jpg"});
        book += "\r\n";
    }
    return book;
}

void ParseBookFile(benchmark::State& state) {
    const std::string book = MakeBook(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Each round reads its stream to the end, so the next needs a new one; copying the text
        // into it is timed too.
        std::istringstream in(book);
        std::size_t entries = 0;
        while (std::optional<std::string> piece = folivo::ReadLinePiece(in, folivo::kBookLineCapacity)) {
            folivo::Result<folivo::TPageEntry> entry = folivo::ParseEntryLine(folivo::TrimLine(*piece));
            entries += entry.ok();
        }
        // Keeps the parsing from being optimised away; lines that fail to parse only lower the
        // count.
        benchmark::DoNotOptimize(entries);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(book.size()));
}
BENCHMARK(ParseBookFile)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
