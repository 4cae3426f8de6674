/*
 * Puts a book's covers into the screen's two page slots and their rows into the book, from
 * pictures a background cache decodes. Start notes the book and places its covers if they are held
 * already; otherwise Finish waits for the decodes and tries again. Both go through PlaceIfReady,
 * which also renews the cache's list of wanted books, and current_ keeps the path until the covers
 * are placed.
 */
#include "viewer/library/Covers.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace folivo {

namespace {

// Puts a decoded picture of a cover into its slot; 0 when it is there.
int PlaceCover(TDrawScreen& screen, const TCoverPage& page, const PagePicture& picture) {
    try {
        return screen.LoadPage(page.slot, page.path, page.x, page.y, page.right, page.bottom, picture) ==
                       TPageLoad::Loaded
                   ? 0
                   : -1;
    } catch (const TPageDecodeError&) {
        return -1;
    }
}

TCoverMissing PlaceCovers(TDrawScreen& screen, TBook& book, const TDecodedCovers& covers) {
    TCoverMissing missing{-1, -1};
    // Emptied first, so a cover that is skipped or fails below leaves no picture of an earlier
    // book in its slot.
    for (std::size_t slot = 0; slot < 2; ++slot) screen.PageSurface[slot].reset();
    for (const TCoverPage& page : covers.pages) book.SetPage(page.slot, page.row);
    for (const TCoverPage& page : covers.pages) {
        if (!CoverPossible(page.row)) continue;
        auto picture = covers.pictures.find(page.path);
        if (picture == covers.pictures.end() || !picture->second) continue;
        missing[static_cast<std::size_t>(page.slot)] = PlaceCover(screen, page, *picture->second);
    }
    return missing;
}

}  // namespace

// The decoder captures this before any member is built; that works because the cache calls it only
// after the first Want. It runs on the cache's threads, so the screen's plug-ins must outlive
// them.
TCoverLoader::TCoverLoader(TDrawScreen& screen, TBook& book, TCoverWorkers workers)
    : TCoverLoader(
          screen, book,
          [this, &plugIns = screen.PlugIns()](const TCoverPicture& picture) {
              return std::make_shared<const PagePicture>(
                  DecodePagePicture(resolver_, picture.path, plugIns, picture.scaleX, picture.scaleY));
          },
          workers) {}

TCoverLoader::TCoverLoader(TDrawScreen& screen, TBook& book, TCoverCache::Decoder decode, TCoverWorkers workers)
    : screen_(screen), book_(book), cache_(std::move(decode), workers, resolver_) {}

TCoverLoader::~TCoverLoader() = default;

// The book started last, then the rows from the focus outwards, the row
// below before the row above.
void TCoverLoader::AskInOrder() {
    std::vector<std::string> order;
    const int rows = static_cast<int>(rows_.size());
    // The upper bound is kept at 0 or more because std::clamp is undefined when it lies below the
    // lower one, as with no rows.
    const int focus = std::clamp(focus_, 0, std::max(rows - 1, 0));
    if (rows > 0) order.push_back(rows_[static_cast<std::size_t>(focus)]);
    // With 5 rows and focus 1 the order is 1, 2, 0, 3, 4; rows past either end are skipped.
    for (int d = 1; d < rows; ++d)
        for (int row : {focus + d, focus - d})
            if (row >= 0 && row < rows) order.push_back(rows_[static_cast<std::size_t>(row)]);
    cache_.Want(order, current_);
}

void TCoverLoader::Prefetch(std::vector<std::string> rows, int focus) {
    rows_ = std::move(rows);
    focus_ = focus;
    AskInOrder();
}

void TCoverLoader::StopPrefetching() {
    rows_.clear();
    current_.reset();
    cache_.Want({});
}

bool TCoverLoader::Prefetched(std::chrono::milliseconds wait) { return cache_.WaitForAll(wait); }

std::optional<TCoverMissing> TCoverLoader::PlaceIfReady(const std::string& path) {
    if (std::optional<TDecodedCovers> covers = cache_.Ready(path)) {
        // Start passes *current_ itself as path, so path must not be read after this reset.
        current_.reset();
        AskInOrder();
        return PlaceCovers(screen_, book_, *covers);
    }
    // Perhaps gone stale: asked for again.
    AskInOrder();
    return std::nullopt;
}

std::optional<TCoverMissing> TCoverLoader::Start(std::string_view path) {
    current_ = std::string(path);
    if (auto row = std::find(rows_.begin(), rows_.end(), *current_); row != rows_.end())
        focus_ = static_cast<int>(row - rows_.begin());
    return PlaceIfReady(*current_);
}

std::optional<TCoverMissing> TCoverLoader::Finish(std::chrono::milliseconds wait) {
    // Nothing is also the answer once the covers are placed, so a caller must stop at the first
    // result.
    if (!current_) return std::nullopt;
    const std::string path = *current_;
    if (!cache_.WaitFor(path, wait)) return std::nullopt;
    return PlaceIfReady(path);
}

// Has no overall time limit, but a book or picture that cannot be read counts as decoded and ends
// the loop with -1 for its slots.
TCoverMissing LoadCovers(TDrawScreen& screen, TBook& book, std::string_view path) {
    TCoverLoader loader(screen, book);
    std::optional<TCoverMissing> missing = loader.Start(path);
    while (!missing) missing = loader.Finish(std::chrono::seconds(1));
    return *missing;
}

}  // namespace folivo
