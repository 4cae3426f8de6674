// The reading-places file: text of any bytes is read; what is read writes
// back to a text that reads the same, keeps at most the limit of books,
// each book once, and every place it holds lies within its book.

#include "core/places/ReadingPlaces.h"
#include "core/text/Cp932.h"
#include "fuzz/FuzzTarget.h"

namespace folivo::fuzz {

void ReadingPlacesFile(std::string_view data) {
    std::optional<ReadingPlaces> places = ReadingPlaces::Parse(data);
    if (!places) return;
    const std::vector<ReadingPlace>& read = places->Places();
    FUZZ_CHECK(read.size() <= ReadingPlaces::kMaxBooks);
    for (std::size_t i = 0; i < read.size(); ++i) {
        FUZZ_CHECK(!read[i].book.empty());
        FUZZ_CHECK(read[i].spread >= 0 && read[i].spread <= read[i].print.pages);
        FUZZ_CHECK(places->Find(read[i].book) == &read[i]);
    }

    const std::string written = places->Serialize();
    std::optional<ReadingPlaces> reread = ReadingPlaces::Parse(written);
    FUZZ_CHECK(reread.has_value());
    FUZZ_CHECK(reread->Serialize() == written);
    FUZZ_CHECK(reread->Places().size() == read.size());

    // Leaving a book puts it first, once.
    if (!read.empty()) {
        const ReadingPlace last = read.back();
        places->Remember(last.book, last.print, last.spread);
        FUZZ_CHECK(places->Places().front().book == last.book);
        FUZZ_CHECK(places->Places().size() == read.size());
        FUZZ_CHECK(places->PlaceOf(cp932::AsciiUpper(last.book), last.print) == last.spread);
    }
}

}  // namespace folivo::fuzz

FOLIVO_FUZZ_ENTRY(folivo::fuzz::ReadingPlacesFile)
