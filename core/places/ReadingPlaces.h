#pragma once

// Where each book was left: the spread a book opens at the next time, kept
// for the books read most recently, in one small file of the settings
// folder. A place holds only while the book is the one it was taken in:
// the same book file (size and modification time) giving the same pages.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry/Rect.h"
#include "core/text/Result.h"

namespace folivo {

// What says a book is still the one its place was taken in. The file's size
// and modification time change with any edit of the book file; the page
// table (how many pages the load made and each page's rectangle) changes
// when a page image went missing or came back, which moves every spread
// after it, though the book file stayed the same.
struct BookFingerprint {
    std::uint64_t fileSize = 0;
    std::int64_t modifiedNs = 0;
    std::int32_t pages = 0;
    std::uint64_t pageTable = 0;
    friend bool operator==(const BookFingerprint&, const BookFingerprint&) = default;
};

// The page-table half of a fingerprint: the count and a hash of the rows.
void FingerprintPages(BookFingerprint& print, std::span<const TRect> pages);

// The book-file half: its size and modification time; false when the file
// cannot be looked at.
bool FingerprintFile(BookFingerprint& print, const std::filesystem::path& hostFile);

struct ReadingPlace {
    std::string book;  // a Windows path, code page 932
    BookFingerprint print;
    std::int32_t spread = 0;  // the left page of the spread, from 0
};

// The places, most recently left first. Books are the same when their
// paths differ only in ASCII case, as on Windows.
class ReadingPlaces {
public:
    static constexpr std::size_t kMaxBooks = 1000;

    // The place of a book, while its fingerprint is the one it was left with.
    std::optional<std::int32_t> PlaceOf(std::string_view book, const BookFingerprint& print) const;
    // The entry of a book, whatever its fingerprint.
    const ReadingPlace* Find(std::string_view book) const;
    // The book was left at this spread: it becomes the most recent, and the
    // least recent beyond the limit are forgotten.
    void Remember(std::string_view book, const BookFingerprint& print, std::int32_t spread);

    const std::vector<ReadingPlace>& Places() const { return places_; }

    // The file's text: a header line, then one line a book.
    std::string Serialize() const;
    // Reads a file's text. None for text that is not such a file (another
    // program's, or a later version's): it must not be written over. Lines
    // of such a file that cannot be read are passed over.
    static std::optional<ReadingPlaces> Parse(std::string_view text);

private:
    std::vector<ReadingPlace> places_;
};

// The places file as the viewer keeps it: read once, written whole after
// each book is left.
class PlacesFile {
public:
    explicit PlacesFile(std::filesystem::path file) : file_(std::move(file)) {}

    // Reads the file. A missing or empty file is no places yet; one that is
    // not ours is left alone from now on, and the places of this run are
    // kept in memory only.
    void Read();
    // Replaces the file atomically; a file that is not ours is never
    // written over (that is no error: nothing is lost).
    Status Write() const;

    ReadingPlaces& Places() { return places_; }
    const ReadingPlaces& Places() const { return places_; }
    bool LeftAlone() const { return foreign_; }
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    ReadingPlaces places_;
    bool foreign_ = false;
};

}  // namespace folivo
