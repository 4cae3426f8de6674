#pragma once

#include <array>
#include <string>
#include <optional>
#include <string_view>

#include "core/book/FileKind.h"
#include "core/book/PageEntry.h"
#include "core/places/ReadingPlaces.h"
#include "viewer/graphics/SafeSteps.h"

namespace folivo {

// The value a file stores and the reading rules compare: 1 left-reading
// (".folvL"), 2 any other book.
enum class TReadingDirection { None = 0, LeftReading = 1, RightReading = 2 };

TReadingDirection ReadingDirectionOf(TFileKind kind);

// The book being read: its kind and reading direction, taken from the file
// name by core's rules, and the page table, the rectangle of page i within
// its image (the image is held in page surface i of the draw screen).
class TBook {
public:
    static constexpr int kRows = 1000;

    // A book file at this path (Windows path) is about to be read: its kind
    // and direction follow from the extension, and the page table is
    // emptied, so no row of the book before is left over.
    void Begin(std::string_view path);

    // The one or two pages an entry of this book shows, left page first.
    TEntryPages PagesOf(const TPageEntry& entry) const { return SplitEntry(entry, Kind); }

    void SetPage(int i, const TRect& rect) { Pages[i] = rect; }
    // Pages i and i + 1 are the two halves of one spread's picture.
    void JoinToNext(int i) { JoinsNext[i] = true; }
    // The page shown beside page i on the other half that is the rest of
    // its picture: the halves of a spread meet at the spine when the left
    // one has an even index; otherwise each is a page alone.
    std::optional<int> PartnerOf(int i) const {
        if (i < 0 || i >= kRows) return std::nullopt;
        if (i % 2 == 0 && i + 1 < kRows && JoinsNext[i]) return i + 1;
        if (i % 2 == 1 && JoinsNext[i - 1]) return i - 1;
        return std::nullopt;
    }
    const TRect& Page(int i) const { return Pages[i]; }
    // A row holds what the book file says, so its size is held at the ends
    // of int rather than overflow.
    int PageWidth(int i) const { return SaturatingSub(Pages[i].Right, Pages[i].Left); }
    int PageHeight(int i) const { return SaturatingSub(Pages[i].Bottom, Pages[i].Top); }

    bool IsLeftReading() const { return ReadingDirection == TReadingDirection::LeftReading; }
    // Page i's number as the reader counts, from 1 in reading order: a
    // left-reading book holds each facing pair right page first.
    int PageNumber(int i) const { return (IsLeftReading() ? i ^ 1 : i) + 1; }
    // The first page of the last spread: spreads start on even pages.
    int LastSpread() const { return LastPage > 0 ? LastPage - LastPage % 2 : 0; }
    // The loaded pages are now in the table: they complete the fingerprint
    // Begin took of the book file.
    void FingerprintLoadedPages();

    // The book file (Windows path) and what says it is still the same book
    // when it is opened again.
    std::string Path;
    BookFingerprint Print;
    TFileKind Kind = TFileKind::fkOther;
    TReadingDirection ReadingDirection = TReadingDirection::None;
    // Index of the last loaded page: pages loaded minus 1.
    int LastPage = 0;
    std::array<TRect, kRows> Pages{};
    std::array<bool, kRows> JoinsNext{};
};

}  // namespace folivo
