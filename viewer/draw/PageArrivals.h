#pragma once

// A book's pages arriving while it is read: the pages are laid out before
// any is decoded, and each decoded picture is put into the page surfaces
// it fills on the reader's thread, which alone touches the surfaces.

#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/PixelMemory.h"
#include "viewer/draw/DrawScreen.h"
#include "viewer/load/PagePrefetcher.h"

namespace folivo {

class TPathResolver;

// What an image that is not there is told with, after its path.
inline constexpr const char* kMissingImageText = "が見つかりません スキップします！";

// What a page of this size is refused with (the path in code page 932).
std::string ImpossiblePageText(std::string_view path, int right, int bottom);

// A page of the book laid out: its slot and the part of its image it
// holds, as TDrawScreen::LoadPage takes them. A page shown `whole` may take
// over its picture's pixels where it is the picture's last page. `number`
// is the page's number as the reader counts (a page that cannot be made
// is shown named by it).
struct TPlannedPage {
    int slot = 0;
    int x = 0;
    int y = 0;
    int right = 0;
    int bottom = 0;
    bool whole = false;
    int number = 0;
};

// An image of the book, how far it may be shrunk and the pages it fills.
struct TPlannedImage {
    std::string path;  // Windows path
    double scaleX = 1.0;
    double scaleY = 1.0;
    std::vector<TPlannedPage> pages;
};

class TPageArrivals {
public:
    // Starts decoding the images on `threads` workers, holding no more than
    // `window` pictures at once, the nearest to page 0 first.
    TPageArrivals(TDrawScreen& screen, std::vector<TPlannedImage> images, std::shared_ptr<TPathResolver> resolver,
                  int threads, std::size_t window);
    // Stops the decoding at once; the pages made stay in their surfaces.
    ~TPageArrivals();

    // The pages nearest this one come next.
    void Aim(int page);
    // Puts the pictures decoded since the last call into their pages.
    void PlaceDecoded();
    // Waits until a picture is there to place, but no longer than timeout.
    void WaitForDecoded(std::chrono::milliseconds timeout);

    // Whether page p is still to come.
    bool Pending(int p) const { return p >= 0 && p < TDrawScreen::kPageSlots && pending_[static_cast<std::size_t>(p)]; }
    // Whether every page has come, made or not.
    bool Complete() const { return pendingCount_ == 0; }
    // What could not be made since the last call: one text for each file,
    // and one for an archive however many of its pages failed. Each page
    // that failed shows why in its place as well.
    std::vector<std::string> TakeFailures();
    // Whether the machine had no memory for a page: nothing more is placed.
    bool OutOfMemory() const { return outOfMemory_; }

private:
    void Place(const TPlannedImage& image, PagePicture& picture);
    // Page `page` of the image could not be made, for this reason.
    void Fail(const TPlannedImage& image, const TPlannedPage& page, const std::string& text);
    // The file a failure is told for: an archive for its members.
    std::string Source(const std::string& path);
    void Finish();

    TDrawScreen& screen_;
    const std::vector<TPlannedImage> images_;
    std::array<bool, TDrawScreen::kPageSlots> pending_{};
    int pendingCount_ = 0;
    std::vector<std::string> failures_;
    std::set<std::string> sourcesTold_;
    std::shared_ptr<TPathResolver> resolver_;
    bool outOfMemory_ = false;
    // The pictures and pages let go while the book comes are handed out
    // again to the pages that come after them.
    std::optional<PixelMemoryReuse> reuse_;
    std::unique_ptr<PagePrefetcher> decoder_;
};

}  // namespace folivo
