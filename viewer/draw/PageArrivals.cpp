/*
 * Moves decoded pictures from the worker threads' prefetcher into the draw screen's page slots.
 * The constructor marks each valid slot as pending and starts the decoder; PlaceDecoded then takes
 * what is ready, and Place loads each pending page or records why it failed. When no page is
 * pending, the decoder and the kept pixel memory are released. Running out of memory stops placing
 * for good.
 */
#include "viewer/draw/PageArrivals.h"

#include <utility>

#include "core/locate/PathResolver.h"
#include "core/text/Cp932.h"

namespace folivo {

std::string ImpossiblePageText(std::string_view path, int right, int bottom) {
    return cp932::ToUtf8ForDisplay(path) + ": 右端 " + std::to_string(right) + "・下端 " + std::to_string(bottom) +
           " ではページを作れません スキップします！";
}

namespace {

// The order matches images_ one for one, because PlaceDecoded uses a decoded picture's image
// number as an index into images_.
std::vector<PagePrefetcher::Image> DecodeOrder(const std::vector<TPlannedImage>& images) {
    std::vector<PagePrefetcher::Image> order;
    order.reserve(images.size());
    for (const TPlannedImage& image : images) {
        PagePrefetcher::Image& decoded = order.emplace_back(PagePrefetcher::Image{image.path, image.scaleX, image.scaleY, {}});
        for (const TPlannedPage& page : image.pages) decoded.pages.push_back(page.slot);
    }
    return order;
}

}  // namespace

TPageArrivals::TPageArrivals(TDrawScreen& screen, std::vector<TPlannedImage> images,
                             std::shared_ptr<TPathResolver> resolver, int threads, std::size_t window)
    : screen_(screen), images_(std::move(images)), resolver_(resolver) {
    // A slot named twice is counted once, and one outside the range is never pending, so
    // pendingCount_ always equals the number of true flags.
    for (const TPlannedImage& image : images_) {
        for (const TPlannedPage& page : image.pages) {
            if (!Pending(page.slot) && page.slot >= 0 && page.slot < TDrawScreen::kPageSlots) {
                pending_[static_cast<std::size_t>(page.slot)] = true;
                ++pendingCount_;
            }
        }
    }
    // With nothing to wait for, no decoder is made, which is why the other methods test decoder_
    // before using it.
    if (Complete()) return;
    reuse_.emplace();
    decoder_ = std::make_unique<PagePrefetcher>(DecodeOrder(images_), screen_.PlugIns(), std::move(resolver), threads,
                                                window);
}

TPageArrivals::~TPageArrivals() {
    // The workers stop before the memory they decode into stops being kept.
    decoder_.reset();
    reuse_.reset();
}

void TPageArrivals::Aim(int page) {
    if (decoder_) decoder_->Aim(page);
}

void TPageArrivals::WaitForDecoded(std::chrono::milliseconds timeout) {
    if (decoder_) decoder_->WaitForDecoded(timeout);
}

std::vector<std::string> TPageArrivals::TakeFailures() { return std::exchange(failures_, {}); }

void TPageArrivals::PlaceDecoded() {
    if (!decoder_ || outOfMemory_) return;
    for (PagePrefetcher::Decoded& decoded : decoder_->Take()) {
        Place(images_[decoded.image], *decoded.picture);
        // The picture goes as soon as its pages hold it.
        decoded.picture.reset();
        if (outOfMemory_) return;
    }
    // Only after the loop, since Finish destroys the decoder the pictures were taken from.
    if (Complete()) Finish();
}

// Every page has come: the workers and the memory kept for the pages to
// come are let go.
void TPageArrivals::Finish() {
    decoder_.reset();
    reuse_.reset();
}

// Falls back to the path itself when there is no resolver, the path does not resolve or the file
// is not in an archive.
std::string TPageArrivals::Source(const std::string& path) {
    if (resolver_) {
        Result<TResolvedLocation> location = resolver_->Resolve(path);
        if (location && location->InArchive()) return location->Host().string();
    }
    return path;
}

// Each failed page gets its own card, but the text is queued only for the first failure of a
// source. sourcesTold_ is not emptied by TakeFailures, so a later failure from the same archive
// stays quiet.
void TPageArrivals::Fail(const TPlannedImage& image, const TPlannedPage& page, const std::string& text) {
    screen_.PageFailure[static_cast<std::size_t>(page.slot)] = TFailedPage{page.number, text};
    if (sourcesTold_.insert(Source(image.path)).second) failures_.push_back(text);
}

void TPageArrivals::Place(const TPlannedImage& image, PagePicture& picture) {
    for (std::size_t k = 0; k < image.pages.size(); ++k) {
        const TPlannedPage& page = image.pages[k];
        if (!Pending(page.slot)) continue;
        // Cleared before loading, so a page that fails counts as come too and Complete can still
        // be reached.
        pending_[static_cast<std::size_t>(page.slot)] = false;
        --pendingCount_;
        // A page that is the whole of the picture's last use takes its
        // pixels over rather than copying them.
        const bool last = k + 1 == image.pages.size();
        // A decode error is caught for each page, so the image's remaining pages are still tried.
        try {
            // Only the last page may move the picture, as earlier ones still have to read it. For
            // an image split over two pages, neither is whole and both copy; the const cast
            // selects the copying overload.
            const TPageLoad load =
                last && page.whole
                    ? screen_.LoadPage(page.slot, image.path, page.x, page.y, page.right, page.bottom,
                                       std::move(picture))
                    : screen_.LoadPage(page.slot, image.path, page.x, page.y, page.right, page.bottom,
                                       static_cast<const PagePicture&>(picture));
            switch (load) {
                case TPageLoad::Loaded:
                    break;
                case TPageLoad::Missing:
                    // Taken away since the book was laid out.
                    Fail(image, page, cp932::ToUtf8ForDisplay(image.path) + kMissingImageText);
                    break;
                case TPageLoad::Impossible:
                    Fail(image, page, ImpossiblePageText(image.path, page.right, page.bottom));
                    break;
                // The image's later pages stay pending, and PlaceDecoded does nothing from here
                // on.
                case TPageLoad::NoSurface:
                    outOfMemory_ = true;
                    return;
            }
        } catch (const TPageDecodeError& error) {
            Fail(image, page, error.what());
        }
    }
}

}  // namespace folivo
