#include "viewer/load/PagePrefetcher.h"

#include <chrono>

namespace folivo {

PagePrefetcher::PagePrefetcher(std::vector<Image> images, TSusiePlugIn& plugIns, int threads, std::size_t window)
    : PagePrefetcher(
          std::move(images),
          [&plugIns](const Image& image) {
              return std::make_shared<const PagePicture>(
                  DecodePagePicture(image.path, plugIns, image.scaleX, image.scaleY));
          },
          threads, window) {}

PagePrefetcher::PagePrefetcher(std::vector<Image> images, Decoder decode, int threads, std::size_t window)
    : decode_(std::move(decode)), window_(std::max<std::size_t>(window, 1)) {
    for (Image& image : images) {
        auto [it, added] = index_.emplace(image.path, slots_.size());
        if (added) {
            Slot slot;
            slot.usesLeft = image.uses;
            slot.image = std::move(image);
            slots_.push_back(std::move(slot));
        } else {
            Slot& slot = slots_[it->second];
            slot.image.scaleX = std::max(slot.image.scaleX, image.scaleX);
            slot.image.scaleY = std::max(slot.image.scaleY, image.scaleY);
            slot.usesLeft += image.uses;
        }
    }
    for (int i = 0; i < std::max(threads, 1); ++i) workers_.emplace_back([this] { Work(); });
}

PagePrefetcher::~PagePrefetcher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void PagePrefetcher::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Stay at most `window` images ahead of the oldest one still needed.
        changed_.wait(lock, [this] {
            return stopping_ || (nextToDecode_ < slots_.size() && nextToDecode_ < firstInUse_ + window_);
        });
        if (stopping_) return;
        const std::size_t i = nextToDecode_++;
        const Image image = slots_[i].image;
        lock.unlock();
        auto picture = decode_(image);
        lock.lock();
        slots_[i].picture = std::move(picture);
        slots_[i].decoded = true;
        ++decodes_;
        changed_.notify_all();
    }
}

std::shared_ptr<const PagePicture> PagePrefetcher::Take(const std::string& path, const std::function<void()>& idle) {
    std::unique_lock lock(mutex_);
    auto it = index_.find(path);
    if (it == index_.end() || slots_[it->second].usesLeft <= 0) {
        // Not planned, or let go already: decode it here.
        lock.unlock();
        return decode_(Image{path});
    }
    const std::size_t i = it->second;
    if (i >= nextToDecode_ && i >= firstInUse_ + window_) {
        // Asked for far ahead of what is still in use: no worker will get
        // there in time, so decode it here.
        const Image image = slots_[i].image;
        lock.unlock();
        return decode_(image);
    }
    while (!slots_[i].decoded) {
        changed_.wait_for(lock, std::chrono::milliseconds(5));
        if (slots_[i].decoded) break;
        lock.unlock();
        idle();
        lock.lock();
    }
    return slots_[i].picture;
}

void PagePrefetcher::Done(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto it = index_.find(path);
    if (it == index_.end()) return;
    Slot& slot = slots_[it->second];
    if (slot.usesLeft > 0 && --slot.usesLeft == 0) slot.picture.reset();
    while (firstInUse_ < slots_.size() && slots_[firstInUse_].usesLeft == 0) ++firstInUse_;
    changed_.notify_all();
}

int PagePrefetcher::Decodes() const {
    std::lock_guard lock(mutex_);
    return decodes_;
}

}  // namespace folivo
