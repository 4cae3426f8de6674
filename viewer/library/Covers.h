#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/locate/PathResolver.h"
#include "viewer/book/Book.h"
#include "viewer/draw/DrawScreen.h"
#include "viewer/library/CoverCache.h"

namespace folivo {

// The box each cover is shown in on the bookshelf.
inline constexpr int kCoverWidth = 130;
inline constexpr int kCoverHeight = 205;

// Per cover: 0 when its picture is loaded, -1 when it is not, and
// kCoverComing while its picture is still being decoded (nothing is shown
// for it then: neither the previous book's cover nor "not found").
using TCoverMissing = std::array<int, 2>;
inline constexpr int kCoverComing = 1;

// Loads the first two pages of a book file (Windows path) as its covers:
// cover i goes into row i of the page table and page surface i. A first
// line that is a spread gives both covers, its two halves; otherwise the
// first two lines give one each. Pictures are decoded at about the size of
// the cover box in the background and kept in a cover cache, so that the
// books of the rows in view can be decoded ahead and a book pointed at
// again is not decoded again; the book started last goes before them all,
// both its covers at once. Whatever keeps a cover from
// loading (no book file, no such line, a line that does not parse, an
// impossible rectangle, a picture nothing decodes) leaves that cover
// missing.
//
// Only the book started last ever reaches the page surfaces, and only
// through Start or Finish; the covers held stay in place until then.
class TCoverLoader {
public:
    TCoverLoader(TDrawScreen& screen, TBook& book, TCoverWorkers workers = {});
    // With another decoder than the plug-ins' (tests).
    TCoverLoader(TDrawScreen& screen, TBook& book, TCoverCache::Decoder decode, TCoverWorkers workers = {});
    // Drops the decoding not begun and waits for the decodes running.
    ~TCoverLoader();
    TCoverLoader(const TCoverLoader&) = delete;
    TCoverLoader& operator=(const TCoverLoader&) = delete;

    // The books of the rows in view, top to bottom: their covers are
    // decoded in the background, those of the focus row first, then
    // outwards from it. Books asked for before and not among them are
    // given up unless decoded already.
    void Prefetch(std::vector<std::string> rows, int focus);
    // Gives up every decode not begun (the shelf closes).
    void StopPrefetching();
    // Whether the covers of every row are decoded, waiting at most `wait`.
    bool Prefetched(std::chrono::milliseconds wait);

    // Starts on this book's covers. When they are decoded already they go
    // into place at once and come back; otherwise they are decoded before
    // anything else, and Finish puts them in place.
    std::optional<TCoverMissing> Start(std::string_view path);
    // Whether covers were started and are not in place yet.
    bool Coming() const { return current_.has_value(); }
    // Puts the covers started last into place once they are decoded,
    // waiting at most `wait` for them. Nothing while they are still being
    // decoded, or none are coming.
    std::optional<TCoverMissing> Finish(std::chrono::milliseconds wait);

    // How many pictures have been decoded so far.
    int Decodes() const { return cache_.Decodes(); }

private:
    void AskInOrder();
    std::optional<TCoverMissing> PlaceIfReady(const std::string& path);

    TDrawScreen& screen_;
    TBook& book_;
    // The paths of the books and pictures of this shelf visit, each folder
    // listed once for it (a folder changed while the shelf is open may be
    // seen as it was when first listed).
    TPathResolver resolver_;
    TCoverCache cache_;
    std::vector<std::string> rows_;
    int focus_ = 0;
    std::optional<std::string> current_;
};

// The covers of a book, waited for until they are in place.
TCoverMissing LoadCovers(TDrawScreen& screen, TBook& book, std::string_view path);

}  // namespace folivo
