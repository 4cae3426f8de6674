#include "viewer/library/Covers.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "core/book/LineText.h"
#include "core/book/PageEntry.h"
#include "core/fs/WinFiles.h"
#include "viewer/load/PagePrefetcher.h"

namespace folivo {

namespace {

// One cover to load: its slot, the page table row the shelf shows it by,
// and the part of its picture LoadPage copies.
struct CoverPage {
    int slot = 0;
    TRect row;
    std::string path;
    int x = 0, y = 0, right = 0, bottom = 0;
};

bool Possible(const TRect& r) { return r.Left >= 0 && r.Top >= 0 && r.Left < r.Right && r.Top < r.Bottom; }

std::optional<TPageEntry> ReadEntry(std::istream& file) {
    std::optional<std::string> piece = ReadLinePiece(file, kBookLineCapacity);
    if (!piece) return std::nullopt;
    Result<TPageEntry> entry = ParseEntryLine(TrimLine(*piece));
    if (!entry) return std::nullopt;
    return std::move(entry).value();
}

// The covers the first lines of a book file give. A line that cannot be
// read or parsed gives none; the next slot still takes the next line.
std::vector<CoverPage> PlanCovers(std::istream& file) {
    std::vector<CoverPage> pages;
    for (int slot = 0; slot < 2; ++slot) {
        std::optional<TPageEntry> entry = ReadEntry(file);
        if (!entry) continue;
        const TPageEntry& e = *entry;
        // Whatever the kind of the book, a first line with a left edge is a
        // spread: its halves are the two covers.
        if (slot == 0 && e.Left > 0) {
            pages.push_back({0, {0, 0, e.Left, e.Bottom}, e.Path, 0, 0, e.Left, e.Bottom});
            pages.push_back({1, {e.Left, e.Top, e.Right, e.Bottom}, e.Path, e.Left, 0, e.Right, e.Bottom});
            break;
        }
        pages.push_back({slot, {e.Left, e.Top, e.Right, e.Bottom}, e.Path, e.Left, e.Top, e.Right, e.Bottom});
    }
    return pages;
}

// How far a picture may be shrunk: every cover cut from it keeps at least
// the box's pixels across its rectangle.
struct Shrink {
    double x = 0.0, y = 0.0;
    void Fit(const TRect& r) {
        auto scale = [](int box, int size) { return size > box ? static_cast<double>(box) / size : 1.0; };
        x = std::max(x, scale(kCoverWidth, r.Right - r.Left));
        y = std::max(y, scale(kCoverHeight, r.Bottom - r.Top));
    }
};

// The pictures to decode for these covers: a spread's halves come from
// one picture, decoded once.
std::vector<PagePrefetcher::Image> PicturesOf(const std::vector<CoverPage>& pages) {
    std::vector<PagePrefetcher::Image> pictures;
    for (const CoverPage& page : pages) {
        if (!Possible(page.row)) continue;
        auto same = [&page](const PagePrefetcher::Image& image) { return image.path == page.path; };
        if (auto it = std::find_if(pictures.begin(), pictures.end(), same); it != pictures.end()) {
            ++it->uses;
            continue;
        }
        Shrink shrink;
        for (const CoverPage& other : pages)
            if (other.path == page.path && Possible(other.row)) shrink.Fit(other.row);
        pictures.push_back({page.path, shrink.x, shrink.y, 1});
    }
    return pictures;
}

// Puts a decoded picture of a cover into its slot; 0 when it is there.
int PlaceCover(TDrawScreen& screen, const CoverPage& page, const PagePicture& picture) {
    try {
        return screen.LoadPage(page.slot, page.path, page.x, page.y, page.right, page.bottom, picture) ==
                       TPageLoad::Loaded
                   ? 0
                   : -1;
    } catch (const TPageDecodeError&) {
        return -1;
    }
}

}  // namespace

// The covers of one book on their way: what its lines give, and the
// workers decoding its pictures (none when there is nothing to decode).
struct TCoverLoader::Load {
    std::vector<CoverPage> pages;
    int pictures = 0;
    std::unique_ptr<PagePrefetcher> decodes;

    bool Decoded(std::chrono::milliseconds wait) const { return !decodes || decodes->WaitForDecodes(pictures, wait); }
};

TCoverLoader::TCoverLoader(TDrawScreen& screen, TBook& book) : screen_(screen), book_(book) {}

TCoverLoader::~TCoverLoader() = default;

void TCoverLoader::LetGoOfFinished() {
    std::erase_if(abandoned_, [](const std::unique_ptr<Load>& load) { return load->Decoded({}); });
}

void TCoverLoader::Start(std::string_view path, std::chrono::milliseconds wait) {
    LetGoOfFinished();
    if (current_ && !current_->Decoded(wait)) abandoned_.push_back(std::move(current_));

    auto load = std::make_unique<Load>();
    if (Result<std::ifstream> file = OpenWinFile(path)) load->pages = PlanCovers(file.value());
    std::vector<PagePrefetcher::Image> pictures = PicturesOf(load->pages);
    load->pictures = static_cast<int>(pictures.size());
    if (!pictures.empty()) {
        // One worker a picture, and every one of them within reach at once.
        const int workers = load->pictures;
        load->decodes =
            std::make_unique<PagePrefetcher>(std::move(pictures), screen_.PlugIns(), workers, std::size_t{2});
    }
    current_ = std::move(load);
}

std::optional<TCoverMissing> TCoverLoader::Finish(std::chrono::milliseconds wait) {
    LetGoOfFinished();
    if (!current_ || !current_->Decoded(wait)) return std::nullopt;
    const std::unique_ptr<Load> load = std::move(current_);

    TCoverMissing missing{-1, -1};
    for (std::size_t slot = 0; slot < 2; ++slot) screen_.PageSurface[slot].reset();
    for (const CoverPage& page : load->pages) book_.SetPage(page.slot, page.row);
    for (const CoverPage& page : load->pages) {
        if (!Possible(page.row)) continue;
        // Decoded already: Take hands the picture over without waiting.
        const std::shared_ptr<const PagePicture> picture = load->decodes->Take(page.path, [] {});
        missing[static_cast<std::size_t>(page.slot)] = PlaceCover(screen_, page, *picture);
    }
    return missing;
}

TCoverMissing LoadCovers(TDrawScreen& screen, TBook& book, std::string_view path) {
    TCoverLoader loader(screen, book);
    loader.Start(path);
    std::optional<TCoverMissing> missing;
    while (!(missing = loader.Finish(std::chrono::seconds(1)))) {
    }
    return *missing;
}

}  // namespace folivo
