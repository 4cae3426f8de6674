#include "core/places/ReadingPlaces.h"

#include <algorithm>
#include <charconv>
#include <sys/stat.h>

#include "core/fs/AtomicFile.h"
#include "core/text/Cp932.h"

namespace folivo {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "Folivo reading places 1";
// Far more than a thousand lines of ours can need: anything larger is not
// such a file, and is not read into memory.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

// FNV-1a, 64 bits: a page table that changes changes its hash.
struct Fnv1a {
    std::uint64_t value = 14695981039346656037ull;
    void Add(std::int32_t n) {
        auto u = static_cast<std::uint32_t>(n);
        for (int i = 0; i < 4; ++i) {
            value ^= (u >> (8 * i)) & 0xFF;
            value *= 1099511628211ull;
        }
    }
};

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text, int base = 10) {
    Number n{};
    if (text.empty()) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n, base);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return n;
}

std::string_view NextTabField(std::string_view& rest) {
    const std::size_t tab = rest.find('\t');
    const std::string_view field = rest.substr(0, tab);
    rest = tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
    return field;
}

bool Writable(std::string_view book) {
    return !book.empty() && book.find_first_of("\t\r\n") == std::string_view::npos;
}

// spread, pages, page-table hash (hex), file size, modification time (ns),
// then the book's path to the line's end. A path holds no tab and no line
// end: no code page 932 byte of a Windows path is one.
std::optional<ReadingPlace> ParseLine(std::string_view line) {
    std::string_view rest = line;
    const auto spread = ParseNumber<std::int32_t>(NextTabField(rest));
    const auto pages = ParseNumber<std::int32_t>(NextTabField(rest));
    const auto pageTable = ParseNumber<std::uint64_t>(NextTabField(rest), 16);
    const auto size = ParseNumber<std::uint64_t>(NextTabField(rest));
    const auto modified = ParseNumber<std::int64_t>(NextTabField(rest));
    const std::string_view book = rest;
    if (!spread || !pages || !pageTable || !size || !modified || !Writable(book)) return std::nullopt;
    if (*spread < 0 || *pages < 0 || *spread > *pages) return std::nullopt;
    return ReadingPlace{std::string(book), {*size, *modified, *pages, *pageTable}, *spread};
}

}  // namespace

void FingerprintPages(BookFingerprint& print, std::span<const TRect> pages) {
    Fnv1a hash;
    for (const TRect& r : pages) {
        hash.Add(r.Left);
        hash.Add(r.Top);
        hash.Add(r.Right);
        hash.Add(r.Bottom);
    }
    print.pages = static_cast<std::int32_t>(pages.size());
    print.pageTable = hash.value;
}

bool FingerprintFile(BookFingerprint& print, const fs::path& hostFile) {
    struct stat info {};
    if (::stat(hostFile.c_str(), &info) != 0) return false;
    print.fileSize = static_cast<std::uint64_t>(info.st_size);
    print.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

const ReadingPlace* ReadingPlaces::Find(std::string_view book) const {
    for (const ReadingPlace& place : places_)
        if (cp932::EqualsIgnoreAsciiCase(place.book, book)) return &place;
    return nullptr;
}

std::optional<std::int32_t> ReadingPlaces::PlaceOf(std::string_view book, const BookFingerprint& print) const {
    const ReadingPlace* place = Find(book);
    if (!place || place->print != print) return std::nullopt;
    return place->spread;
}

void ReadingPlaces::Remember(std::string_view book, const BookFingerprint& print, std::int32_t spread) {
    // A path the file could not hold is kept for this run only; no book path
    // from a book or group file can be one.
    auto same = [book](const ReadingPlace& p) { return cp932::EqualsIgnoreAsciiCase(p.book, book); };
    places_.erase(std::remove_if(places_.begin(), places_.end(), same), places_.end());
    places_.insert(places_.begin(), ReadingPlace{std::string(book), print, std::max(spread, 0)});
    if (places_.size() > kMaxBooks) places_.resize(kMaxBooks);
}

std::string ReadingPlaces::Serialize() const {
    std::string text(kHeader);
    text += '\n';
    char hex[17];
    for (const ReadingPlace& p : places_) {
        if (!Writable(p.book)) continue;
        const auto end = std::to_chars(hex, hex + sizeof hex, p.print.pageTable, 16).ptr;
        text += std::to_string(p.spread) + '\t' + std::to_string(p.print.pages) + '\t' + std::string(hex, end) +
                '\t' + std::to_string(p.print.fileSize) + '\t' + std::to_string(p.print.modifiedNs) + '\t' + p.book +
                '\n';
    }
    return text;
}

std::optional<ReadingPlaces> ReadingPlaces::Parse(std::string_view text) {
    ReadingPlaces result;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            if (line != kHeader) return std::nullopt;
            first = false;
            continue;
        }
        if (result.places_.size() >= kMaxBooks) break;
        std::optional<ReadingPlace> place = ParseLine(line);
        // The first line of a book is its latest place.
        if (place && !result.Find(place->book)) result.places_.push_back(std::move(*place));
    }
    if (first) return std::nullopt;
    return result;
}

void PlacesFile::Read() {
    places_ = {};
    foreign_ = false;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file_, ec);
    if (!fs::exists(status)) return;
    // Only a regular file of ours, of a size ours can have, is ours.
    const std::uintmax_t size = fs::is_regular_file(status) ? fs::file_size(file_, ec) : 0;
    if (!fs::is_regular_file(status) || ec || size > kMaxFileBytes) {
        foreign_ = true;
        return;
    }
    Result<std::string> text = ReadFileContents(file_);
    if (!text) {
        foreign_ = true;
        return;
    }
    if (text->empty()) return;
    if (std::optional<ReadingPlaces> parsed = ReadingPlaces::Parse(*text)) {
        places_ = std::move(*parsed);
    } else {
        foreign_ = true;
    }
}

Status PlacesFile::Write() const {
    if (foreign_) return {};
    return ReplaceFileContents(file_, places_.Serialize());
}

}  // namespace folivo
