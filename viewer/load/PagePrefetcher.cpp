/*
 * Worker threads decode images ahead of the reader, nearest the aimed spread first, and Take hands
 * over what is finished. One mutex guards the progress, the counts and the finished list, and is
 * let go while an image decodes. An image counts against the window from the start of its decode
 * until it is taken, so the workers pause when nobody takes. The same condition variable wakes
 * workers waiting for room and a taker waiting for pictures.
 */
#include "viewer/load/PagePrefetcher.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

#include "core/locate/PathResolver.h"

namespace folivo {

namespace {

// What the taker is told when a decoder gave up by throwing.
std::shared_ptr<PagePicture> FailedPicture(const std::exception_ptr& failure) {
    PagePicture picture;
    picture.outcome = PictureLoad::Undecoded;
    try {
        // Rethrown to sort it by type; bad_alloc is itself a std::exception, so it has to be
        // caught first.
        if (failure) std::rethrow_exception(failure);
        picture.reason = "画像を読めません";
    } catch (const std::bad_alloc&) {
        picture.reason = "画像を展開するメモリが足りません";
    } catch (const std::exception& error) {
        picture.reason = std::string("画像を読めません: ") + error.what();
    } catch (...) {
        picture.reason = "画像を読めません";
    }
    return std::make_shared<PagePicture>(std::move(picture));
}

// A throw must not leave a worker (that would end the process), nor leave
// the taker waiting: it becomes the image's failure.
std::shared_ptr<PagePicture> DecodeCaught(const PagePrefetcher::Decoder& decode, const PagePrefetcher::Image& image) {
    try {
        if (std::shared_ptr<PagePicture> picture = decode(image)) return picture;
        return FailedPicture(nullptr);
    } catch (...) {
        return FailedPicture(std::current_exception());
    }
}

// How far page's spread lies from the aim's, in the order the images go:
// the aim's spread 0, then one ahead, one back, two ahead, two back, and so
// on.
long Distance(int page, int aim) {
    // With aim 5 (spread 2), page 4 gives 0, page 6 gives 1, page 3 gives 2 and page 8 gives 3.
    const long ahead = static_cast<long>(page / 2) - aim / 2;
    return ahead > 0 ? 2 * ahead - 1 : -2 * ahead;
}

}  // namespace

PagePrefetcher::PagePrefetcher(std::vector<Image> images, TSusiePlugIn& plugIns,
                               std::shared_ptr<TPathResolver> resolver, int threads, std::size_t window)
    : PagePrefetcher(
          std::move(images),
          [&plugIns, resolver = std::move(resolver)](const Image& image) {
              // The decoder shares ownership of the resolver but only refers to plugIns, which
              // must outlive the workers.
              return std::make_shared<PagePicture>(
                  DecodePagePicture(*resolver, image.path, plugIns, image.scaleX, image.scaleY));
          },
          threads, window) {}

PagePrefetcher::PagePrefetcher(std::vector<Image> images, Decoder decode, int threads, std::size_t window)
    : decode_(std::move(decode)),
      window_(std::max<std::size_t>(window, 1)),
      images_(std::move(images)),
      progress_(images_.size(), Progress::Waiting),
      waiting_(images_.size()) {
    // Started in the body, once the members they read are set. A window of 0 would let no decode
    // begin, hence the minimum of 1.
    for (int i = 0; i < std::max(threads, 1); ++i) workers_.emplace_back([this] { Work(); });
}

PagePrefetcher::~PagePrefetcher() {
    {
        // Set under the lock, so that a worker about to sleep cannot miss it. Decodes already
        // running are waited for.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void PagePrefetcher::Aim(int page) {
    std::lock_guard lock(mutex_);
    // Wakes nobody: the aim changes which image goes next, not whether one may start.
    aim_ = page;
}

// Called with mutex_ held. On equal distance the lower index wins.
std::size_t PagePrefetcher::NextImage() const {
    std::size_t best = images_.size();
    long nearest = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < images_.size(); ++i) {
        if (progress_[i] != Progress::Waiting) continue;
        for (const int page : images_[i].pages) {
            const long distance = Distance(page, aim_);
            if (distance < nearest) {
                nearest = distance;
                best = i;
            }
        }
        if (best == images_.size()) best = i;  // an image that fills no page comes last
    }
    return best;
}

bool PagePrefetcher::MayStart() const { return waiting_ > 0 && held_ < window_; }

void PagePrefetcher::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || MayStart(); });
        if (stopping_) return;
        const std::size_t image = NextImage();
        // Marked before the lock is let go, so that no other worker picks the same image.
        progress_[image] = Progress::Decoding;
        --waiting_;
        ++held_;
        lock.unlock();
        std::shared_ptr<PagePicture> picture = DecodeCaught(decode_, images_[image]);
        lock.lock();
        progress_[image] = Progress::Decoded;
        ++decodes_;
        done_.push_back({image, std::move(picture)});
        // Wakes all, since a single wake-up could reach a worker instead of the taker.
        changed_.notify_all();
    }
}

std::vector<PagePrefetcher::Decoded> PagePrefetcher::Take() {
    std::vector<Decoded> taken;
    {
        std::lock_guard lock(mutex_);
        taken.swap(done_);
        // Frees room in the window, which is why the workers are woken below. Pictures come in the
        // order they finished, each with its image's index.
        held_ -= taken.size();
        taken_ += taken.size();
    }
    if (!taken.empty()) changed_.notify_all();
    return taken;
}

bool PagePrefetcher::WaitForDecoded(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return !done_.empty(); });
}

bool PagePrefetcher::AllTaken() const {
    std::lock_guard lock(mutex_);
    // Failed images count too; with no images this is true from the start.
    return taken_ == images_.size();
}

int PagePrefetcher::Decodes() const {
    std::lock_guard lock(mutex_);
    return decodes_;
}

}  // namespace folivo
